#pragma once
// Text fields: TStringField keeps text of at most Size bytes; TWideStringField is the same over
// wide columns; TGuidField keeps a GUID, as its 38-character brace text or, with Size 16, as the
// 16 raw bytes.
#include <string>
#include <string_view>

#include "platform/db/field.h"
#include "platform/os/guid.h"

class TStringField : public TField {
  public:
    explicit TStringField(TComponent* AOwner);
    std::string ClassName() const override { return "TStringField"; }
    // What Size() counts: UTF-8 bytes of the program's text (the default, and a column without a
    // character set), or characters (a column with one, which counts its length in characters).
    enum class TSizeUnit { Bytes, Chars };
    TSizeUnit SizeUnit() const { return sizeUnit_; }
    void SetSizeUnit(TSizeUnit value) { sizeUnit_ = value; }
    // The text cut to Size() in that unit, never inside a character; a Size() of 0 sets no limit.
    std::string_view FitToSize(std::string_view text) const;
    // The text and its terminating NUL; a character takes up to four bytes of UTF-8.
    int DataSize() const override { return (sizeUnit_ == TSizeUnit::Chars ? 4 * Size() : Size()) + 1; }

  protected:
    void CheckTypeSize(int value) const override;
    void SetAsVariant(const Variant& value) override;
    // Longer text is cut to Size.
    void SetAsStringValue(const std::string& value) override;
    void SetAsIntegerValue(int value) override;
    void SetAsFloatValue(double value) override;

  private:
    TSizeUnit sizeUnit_ = TSizeUnit::Bytes;
};

class TWideStringField : public TStringField {
  public:
    explicit TWideStringField(TComponent* AOwner);
    std::string ClassName() const override { return "TWideStringField"; }
};

class TGuidField : public TStringField {
  public:
    explicit TGuidField(TComponent* AOwner);
    std::string ClassName() const override { return "TGuidField"; }
    int DataSize() const override { return Size() == RawGuidSize ? RawGuidSize : Size() + 1; }
    TGUID AsGuid() const;
    void SetAsGuid(const TGUID& value);

    static constexpr int RawGuidSize = 16;
    static constexpr int GuidTextSize = 38;

  protected:
    // Only 16 (raw) and 38 (text) are sizes of a GUID.
    void CheckTypeSize(int value) const override;
    std::string GetAsString() const override;
    // Empty text clears; other text must be a brace GUID.
    void SetAsStringValue(const std::string& value) override;
};

// The GUID's 16 bytes as they lie in memory (first three groups little-endian), and back.
std::string GuidToBytes(const TGUID& value);
TGUID GuidFromBytes(const std::string& bytes);
