// Writes the language index and the English language text file from the program's own English
// default texts, so that the files shipped with the program always match it. Run by the build:
//   calvex_make_language_files <folder>
#include "core/language.h"
#include "core/shared_state.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush()) {
        std::fprintf(stderr, "calvex_make_language_files: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: calvex_make_language_files <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    calvex::Init_Edition();
    const std::optional<QByteArray> english = calvex::Make_EnglishLanguageText();
    if (!english) {
        std::fprintf(stderr, "calvex_make_language_files: a default text does not fit a language file\n");
        return 1;
    }
    const bool ok = writeFile(folder + calvex::Language_TextFileName(0), *english) &&
                    writeFile(folder + QStringLiteral("LAN_IDX.TXT"),
                              calvex::Make_LanguageIndex({QStringLiteral("English")}));
    return ok ? 0 : 1;
}
