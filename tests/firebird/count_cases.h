#pragma once
// Selects whose record-count statement is checked against the rows they return: on the embedded
// engine and through a dataset on the server. A few small tables with repeated values, so that
// grouping, DISTINCT and UNION change the number of rows.
#include <array>

namespace fbtest {

constexpr std::array<const char*, 4> kCountTables{
    "CREATE TABLE T (A INTEGER)",
    "CREATE TABLE T2 (ID INTEGER, B INTEGER)",
    "CREATE TABLE U (ID INTEGER, C INTEGER)",
    "CREATE TABLE \"Odd Name\" (\"from\" INTEGER, \"where\" INTEGER)",
};

constexpr std::array<const char*, 5> kCountRows{
    "INSERT INTO T SELECT 1 FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE UNION ALL "
    "SELECT 2 FROM RDB$DATABASE",
    "INSERT INTO T2 SELECT 1, 10 FROM RDB$DATABASE UNION ALL SELECT 2, 20 FROM RDB$DATABASE UNION ALL "
    "SELECT 3, 20 FROM RDB$DATABASE",
    "INSERT INTO U SELECT 1, 5 FROM RDB$DATABASE UNION ALL SELECT 1, 6 FROM RDB$DATABASE UNION ALL "
    "SELECT 4, 7 FROM RDB$DATABASE",
    "INSERT INTO \"Odd Name\" VALUES (1, 1)",
    "INSERT INTO \"Odd Name\" VALUES (2, 0)",
};

constexpr const char* kCountSelects[] = {
    // Plain selects, counted over their FROM clause.
    "select * from T",
    "select * from T2 join U on U.ID = T2.ID",
    "select T2.*, U.* from T2, U",
    "select a.ID, b.ID from T2 a join T2 b on b.B = a.B",
    "select * from T where A in (select ID from T2 group by ID)",
    "select A, (select count(*) from U where U.ID = T.A) from T",
    "select (select max(C) from U) from T",
    "select A, sum(A) over (partition by A) from T",
    "select count(*) over () from T",
    "select A from T for update",
    "select A from T where A = 1 with lock",
    "select A from T plan (T natural)",
    "select * from(select A from T) D",
    "select * from (select A, count(*) N from T group by A) D where D.N > 1",
    "select * from T2 join (select ID, count(*) N from U group by ID) G on G.ID = T2.ID",
    "select T.A, X.A from T, T X",
    "select 'a from b' as S from T where A = 1",
    "select q'!union!' from T where A = 1",
    "select A from T where A > 1.5E+0 and A < 25e-1",
    "select /* from U */ A -- from U\n from T where A = 1",
    "-- a report\nselect A from T\n/* from U where */ where A = 2",
    "select \"from\" from \"Odd Name\" where \"where\" > 0",
    "select \"from\"from\"Odd Name\"",
    // IS [NOT] DISTINCT FROM compares; its FROM opens no clause.
    "select A is distinct from 2 as R from T",
    "select A from T where A is not distinct from 1",
    "select A is not distinct from null, A from T",
    // Grouped, by position and by name.
    "select * from T group by 1",
    "select * from T2 group by 1, 2",
    "select A from T group by A",
    "select A from T group by A order by 1 desc",
    "select A, count(*) from T group by A having count(*) > 1",
    "select T2.B, count(U.ID) from T2 left join U on U.ID = T2.ID group by T2.B",
    "select A, list(A) from T group by A",
    "select q'{it's from T}' as S from T group by 1",
    "select COUNTED_ROWS.A from T COUNTED_ROWS group by 1",
    // Aggregates, alone and inside expressions; with HAVING no row or one.
    "select count(*) from T, T",
    "select sign(count(*)) from T",
    "select coalesce(max(A), 0) + 1 as M from T",
    "select cast(count(*) as varchar(10)) || '' from T2 where ID > 1",
    "select list(A) from T",
    "select count(distinct A) from T",
    "select max(A) from T having max(A) > 5",
    "select max(A) from T having max(A) > 1",
    // DISTINCT, also over stars of a join that bring ID twice.
    "select distinct A from T",
    "select distinct * from T",
    "select distinct T2.*, U.* from T2 left join U on U.ID = T2.ID",
    "select distinct a.B, b.B from T2 a, T2 b",
    "select distinct T.A from T, T X",
    "select D.A from(select distinct A from T)D",
    // UNION and UNION ALL.
    "select A from T union select ID from T2",
    "select A from T union all select ID from T2",
    "select A from T union select A from T order by 1",
    "select count(*) from T where A = 1 union all select count(*) from T2",
    "select T2.*, U.* from T2 left join U on U.ID = T2.ID union all "
    "select T2.*, U.* from T2 join U on U.ID = T2.ID",
    "select distinct T2.*, U.* from T2 left join U on U.ID = T2.ID union all "
    "select distinct T2.*, U.* from T2 join U on U.ID = T2.ID",
    // FIRST / SKIP, ROWS, OFFSET / FETCH.
    "select first 2 * from T",
    "select first 1 skip 1 A from T order by A",
    "select skip 5 A from T",
    "select first (1 + 1) T2.*, U.* from T2 left join U on U.ID = T2.ID order by T2.ID",
    "select A from T order by A rows 2",
    "select A from T rows 2 to 3",
    "select A from T order by A offset 1 rows",
    "select ID from T2 order by ID offset 1 row fetch first 1 row only",
    // Common table expressions.
    "with X as (select A from T) select * from X",
    "with X as (select A from T) select distinct * from X order by 1",
    "with recursive R (N) as (select 1 from rdb$database union all select N + 1 from R where N < 4) "
    "select N from R",
};

}  // namespace fbtest
