// Writes the default configuration file, "untitled" with the configuration extension, from the
// program's own defaults as the configuration editor stores them, so that a first start opens
// the editor on a configuration every box can take. Run by the build:
//   calvex_make_default_conf <folder>
#include "core/conf_file.h"
#include "core/default_texts.h"
#include "core/shared_state.h"
#include "editor/edit_conf.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: calvex_make_default_conf <folder>\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    calvex::Init_Edition();
    calvex::Init_SensorLimits();
    calvex::Set_DefaultTexts();
    // The files hold degC; the editor reads its boxes in degC as well.
    calvex::AppSettings.TemperatureUnit = 1;
    const std::optional<calvex::TransConfRecord> conf = calvex::Make_DefaultConf();
    const std::optional<QByteArray> bytes = conf ? calvex::Encode_ConfRecord(*conf) : std::nullopt;
    if (!bytes) {
        std::fprintf(stderr, "calvex_make_default_conf: the editor refuses the default configuration\n");
        return 1;
    }
    const QString path = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/untitled") + calvex::EditionStrings.ConfExt;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(*bytes) != bytes->size() || !f.flush()) {
        std::fprintf(stderr, "calvex_make_default_conf: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
