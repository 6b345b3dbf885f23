#pragma once
// Texts of 32768 bytes and more cross the client library as text blobs. The server describes such
// texts (long literals, padded or joined texts) with lengths up to 65535, but the client library's
// descriptor calls take the 16-bit lengths for signed and write past every buffer for them. A
// statement hands the client a copy of its area in which each such text is a text blob, and moves
// the text between the blob and the variable's own buffer, which keeps the form the server described.
// The copy is also where a parameter's text crosses to the engine: a variable holds the program's
// UTF-8, and the copy points at its bytes in the character set the server described.
#include <ibase.h>

#include <cstddef>
#include <string>
#include <vector>

class IFIBStatementContext;
class TFIBXSQLDA;

class TLongTextWire {
  public:
    // A CHAR or VARCHAR longer than the client library's descriptors carry.
    static bool IsLongText(const XSQLVAR& var);

    // Notes the area's long texts; an area of columns is noted once after it is described.
    void Note(TFIBXSQLDA& area);
    bool Empty() const { return longVars_.empty(); }

    // The block to hand the client in place of the noted area: the area's own without long texts.
    // Parameters: each long text that is not NULL is written to a new blob first, and each text is
    // converted to the character set the server described; a character that set lacks raises.
    XSQLDA* ForColumns(TFIBXSQLDA& area);
    XSQLDA* ForParams(TFIBXSQLDA& area, IFIBStatementContext& statement);
    // After the client filled the copy: each long text that is not NULL read from its blob.
    void ReadColumns(TFIBXSQLDA& area, IFIBStatementContext& statement);

  private:
    XSQLDA* Copy(TFIBXSQLDA& area);
    void NoteCodedTexts(TFIBXSQLDA& area);
    void BindCodedTexts(TFIBXSQLDA& area, XSQLDA& copy);

    std::vector<int> longVars_;
    std::vector<int> codedVars_;           // parameters whose text the engine takes converted
    std::vector<std::string> codedTexts_;  // their bytes, while the copy is in use
    std::vector<std::max_align_t> block_;
    std::vector<ISC_QUAD> blobIds_;
};
