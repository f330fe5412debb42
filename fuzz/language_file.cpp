// The language-file readers over arbitrary bytes: the language index, the language text file
// (with its stated length as given, or made to match so that the texts themselves are read)
// and the quoted-text rule of a single line.
#include "platform/cp1252.h"
#include "core/lang_tables.h"
#include "core/language.h"
#include "core/shared_state.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        calvex::Init_Edition();
        return true;
    }();
    (void)ready;
    if (size == 0)
        return 0;

    const std::uint8_t mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    switch (mode % 4) {
    case 0:
        calvex::Read_LanguageIndex(bytes);
        if (calvex::LangNameCount < 0 || calvex::LangNameCount > 50)
            __builtin_trap();
        break;
    case 1:
        calvex::Apply_LanguageText(bytes);
        break;
    case 2: {
        // A length line that matches, so that the reader goes on into the texts.
        const QByteArray end = (mode & 0x10) ? QByteArray("\r") : QByteArray("\r\n");
        qsizetype total = bytes.size();
        for (int i = 0; i < 4; ++i)
            total = QByteArray::number(total).size() + end.size() + bytes.size();
        const QByteArray file = QByteArray::number(total) + end + bytes;
        if (calvex::Apply_LanguageText(file) != calvex::LanguageFileResult::Applied && !bytes.contains('\0') &&
            file.size() >= 10 && file.size() <= calvex::kMaxLanguageFileBytes)
            __builtin_trap(); // a well-stated text file is never rejected
        break;
    }
    default:
        (void)calvex::Get_QuotedText(calvex::cp1252::Decode(bytes));
        break;
    }
    return 0;
}
