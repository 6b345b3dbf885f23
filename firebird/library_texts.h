/*
 * Named string constants hold the library's fixed message texts, grouped by the area they report
 * on. Texts containing %s are printf-style format strings whose placeholders are filled in the
 * order they appear. Texts without placeholders are either complete messages or fragments that
 * read as finished only once more text is joined after them.
 */
#pragma once
// The library's own message texts beside the numbered client errors.

// SQL parameter scanning
inline constexpr const char* SEofInComment = "EOF in comment detected";
inline constexpr const char* SEofInString = "EOF in string detected";
inline constexpr const char* SParamNameExpected = "Parameter name expected";
// parameter lookup
inline constexpr const char* SParameterNotFound = "Parameter \"%s\" does not exist in %s";
// client library binding
inline constexpr const char* SCantLoadLibrary = "Can't load library %s ";
// Two placeholders: the procedure name first, then the library it was looked up in.
inline constexpr const char* SCantFindProcedure = "Can't find procedure %s in %s";
// transactions
inline constexpr const char* SDifferentClientLibrary =
    "%s.\r\nTransaction can't work with different client library.";
// disconnecting
inline constexpr const char* SBeforeDisconnectDestroyed =
    "Error of %s.BeforeDisconnect. Probably you are trying to get access to destroyed components. %s";
// Takes the component name, then a further text after the period; the variant above it differs
// only by its middle sentence about destroyed components.
inline constexpr const char* SBeforeDisconnectError = "Error of %s.BeforeDisconnect. %s";
inline constexpr const char* SAfterDisconnectDestroyed =
    "Error of %s.AfterDisconnect. Probably you are trying to get access to destroyed components. %s";
inline constexpr const char* SAfterDisconnectError = "Error of %s.AfterDisconnect. %s";
// login prompt
inline constexpr const char* SLoginDialogNotFound = "Unable to find Database login dialog. ";
inline constexpr const char* SInstallEditorsPackage = "Please, install package with property editors.";
inline constexpr const char* SAddLoginDialogUnit =
    "Please, add FIBDBLoginDlg into USES statement of your project.";
// Captions and labels of the login dialog; the ampersand in a label marks its keyboard access
// letter, the usual convention for control captions.
inline constexpr const char* SLoginCaption = "Database login";
inline constexpr const char* SLoginDatabase = "Database:";
inline constexpr const char* SLoginUserName = "&User name";
inline constexpr const char* SLoginPassword = "&Password";
inline constexpr const char* SLoginRole = "Rol&e";
inline constexpr const char* SLoginOk = "&OK";
inline constexpr const char* SLoginCancel = "&Cancel";
// numbers
inline constexpr const char* SInvalidCompValue = "Invalid comp value";
// blobs
inline constexpr const char* SUnknownClientLibrary = "Can't perform operation %s. Unknown client library";
// variant arrays
inline constexpr const char* SVariantIsNotArray = "Variant is not an array.";
inline constexpr const char* SVariantArrayIndexOutOfBounds = "Variant array index out of bounds.";
inline constexpr const char* SVariantArrayCreateFailed = "Unable to create variant array.";
// repository
inline constexpr const char* SDataSetIdNotPositive = ".DataSet_ID should be greater than 0";
// FIB$DATASETS_INFO is the literal table name; in the next text the \r\n pair splits the message
// over two lines.
inline constexpr const char* SDataSetsInfoMissing = "Table FIB$DATASETS_INFO does not exist.";
inline constexpr const char* SDataSetsInfoNotUsed =
    "Can't use FIB$DATASETS_INFO.\r\nurDataSetInfo not included into Database.UseRepositories.";
inline constexpr const char* SInfoRecordInsertFailed = "Error of inserting new information record";
inline constexpr const char* SSaveDataSetProperties = "Save FIBDataSet properties";
inline constexpr const char* SSetDataSetDescription = "Set dataset description";
// Ends in a space and has no placeholder, so text joined after it stays one space apart.
inline constexpr const char* SCantGetInfoFor = "Can't get info for ";
inline constexpr const char* SDatabaseNotAssigned = "Database is not assigned";
// datasets and dataset containers
inline constexpr const char* SUserAbortApplyUpdates = "User abort apply updates for %s %s";
inline constexpr const char* SCantGetRecordCount = "%s unable to get number of records";
inline constexpr const char* SLockQueryEmpty = "Unable to lock record. Update query is empty";
// Three placeholders in order: the object, what could not be generated, and the quoted name whose
// fields are missing.
inline constexpr const char* SCantGenerateSql =
    "%s: unable to generate %s because fields for \"%s\" do not exist in dataset.";
inline constexpr const char* SNoMetadataRepository = "%s: no metadata repository for %s.";
inline constexpr const char* SRecordUpdateError = "Error of record updating:";
// Reports a failure after a commit, so the change it refers to is already stored and is not
// undone.
inline constexpr const char* SChangeStoredBeforeFailure =
    "The change is stored: it was committed before this failure:";
inline constexpr const char* SDeadlockDetected = "Deadlock detected";
inline constexpr const char* SRecordDoesNotExist = "Record does not exist";
inline constexpr const char* SMultipleRecordsEdited = "Attempt to edit multiple records";
// Stops right after "Fields[" with no placeholder, so the message is complete only once an index
// and a closing bracket are appended.
inline constexpr const char* SCantSortInvalidField = "Can't sort. Invalid parameter: Fields[";
inline constexpr const char* SCircularLink = "Circular link is not allowed.";
