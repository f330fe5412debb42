// Shared pieces of the report tests: sample configurations and readers of recorded pages.
#pragma once

#include "core/default_texts.h"
#include "core/shared_state.h"
#include "platform/printer.h"
#include "support/fakes.h"
#include "support/waits.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace calvex::test {

// Pt100, 0..600 degC, temperature linearisation, 4-20 mA, 3 wires, on a first-generation model 2.
inline TransConfRecord Pt100Conf()
{
    TransConfRecord r;
    r.TransType = 2;
    r.InpType = InpTypeCode::Pt100;
    r.InpMin = 0;
    r.InpMax = 600;
    r.EngMin = 0;
    r.EngMax = 600;
    r.EngUnit = 1;
    r.Connection = 3;
    r.LinType = 0;
    r.OutType = 0;
    r.OutMin = 4;
    r.OutMax = 20;
    r.MinLimit = 3.8f;
    r.MaxLimit = 20.5f;
    r.Filter = TaggedValue::flag(true);
    r.SensBreakOut = 21.6f;
    r.LowIsoOut = -1;
    r.TagNo = QStringLiteral("TT-101");
    r.FileName = QStringLiteral("boiler.kyb");
    r.TransText = QString();
    return r;
}

class ReportPage : public testing::Test {
protected:
    void SetUp() override
    {
        Init_Edition();
        Set_DefaultTexts();
        Init_SensorLimits();
        AppSettings.TemperatureUnit = 1;
        AppSettings.TemperatureStandard = 1;
        PrintConf = Pt100Conf();
    }

    platform::RecordingPrintTarget& printer() { return fakes().printer; }
    const platform::RecordedDocument& lastPage() { return printer().documents.back(); }

    // The text printed at (x, y), or "<none>".
    static QString at(const platform::RecordedDocument& doc, double x, double y)
    {
        const platform::PrintOp* op = doc.textAt(x, y);
        return op ? op->text : QStringLiteral("<none>");
    }
    // The text of what `print` sends to the platform printer, printed to a PDF and read back by
    // pdftotext in the layout of the page; sets `printed` to what `print` returned. Empty when
    // pdftotext is not installed (the caller skips). CALVEX_KEEP_PDF names a copy to keep.
    static QString pdfText(const std::function<bool()>& print, bool& printed)
    {
        printed = false;
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            return QString();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.pdf"));
        platform::InstallQtPrintServices();
        platform::printServices().target->StartJob();
        platform::SetPdfOutput(path);
        printed = print();
        platform::SetPdfOutput(QString());
        if (!qEnvironmentVariableIsEmpty("CALVEX_KEEP_PDF"))
            QFile::copy(path, qEnvironmentVariable("CALVEX_KEEP_PDF"));
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
        if (!p.waitForFinished(test::kComesByItselfMs))
            return QStringLiteral("<pdftotext failed>");
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static bool havePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

    // The nine cells of a protocol column.
    static QStringList column(const platform::RecordedDocument& doc, double x)
    {
        QStringList out;
        for (int i = 0; i <= 8; ++i)
            out << at(doc, x, 9000 + 300 * i);
        return out;
    }
};

} // namespace calvex::test
