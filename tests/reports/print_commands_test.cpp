// The four print commands and the print choice window against a simulated transmitter; the
// drivers' configuration readers are stand-ins that fill TransConf with a known configuration.
#include "core/command_state.h"
#include "core/lang_tables.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/identify.h"
#include "reports/form_print_conf.h"
#include "reports/print_commands.h"
#include "reports/print_configuration.h"
#include "reports/report_test_support.h"
#include "sim/sim_line.h"
#include "support/hook_guard.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace calvex;

namespace {

// Fixture that routes both drivers' configuration reads to read() and replaces the label printout
// with a stub, so the commands run against a simulated serial line and hand over a known
// transmitter record.
class PrintCommands : public test::ReportPage {
protected:
    void SetUp() override
    {
        // Base set-up runs first; the hooks are then reset to an empty ConfigReadHooks, so no hook
        // set by an earlier test survives.
        ReportPage::SetUp();
        ConfReadHooks = ConfigReadHooks{};
        ConfReadHooks.Ulvo_ReadConfig = [this] { return read(); };
        ConfReadHooks.Torn_ReadConfig = [this] { return read(); };
        ConfReadHooks.Torn_ReadText = [] {};
        // Stub label printout: it records the trimmed tag of PrintConf, writes one text at 200,200
        // and returns EndDoc's result as the printout's success.
        PrintSeams().PrintLabel = [this] {
            labels.push_back(PrintConf.TagNo.trimmed());
            platform::Printer().CurrentX = 200;
            platform::Printer().CurrentY = 200;
            platform::Printer().Print(QStringLiteral("label"));
            return platform::Printer().EndDoc();
        };
        // Every successful simulated read hands over this Pt100 record, tagged FROM-TRANS, so
        // printed pages and labels show that they came from the transmitter.
        transmitterConf = test::Pt100Conf();
        transmitterConf.TagNo = QStringLiteral("FROM-TRANS");
    }
    void TearDown() override
    {
        // The print choice window is unloaded and pending events are handled, so no window from
        // one test is still around in the next.
        Unload_PrintConf();
        QApplication::processEvents();
    }

    // The drivers' read: the transmitter's configuration, its model code kept.
    bool read()
    {
        // Counted before the refusal check, so a refused read still counts; the calibration-mode
        // test expects zero, meaning no read was tried at all.
        ++reads;
        if (readRefused)
            return false;
        // The model code set by identification survives the copy: with Gen2(101) TransConf keeps
        // 101, which gets the label refused, while every other field comes from transmitterConf.
        const std::int16_t model = TransConf.TransType;
        TransConf = transmitterConf;
        TransConf.TransType = model;
        return true;
    }

    QStringList messages() const { return test::fakes().messages.texts(); }

    // The settings entry names a PDF file; the pages go through the Qt printer, the dialog is
    // the fake's.
    static void printIntoPdf(const QString& path)
    {
        // The key is built from the application's registry name, the settings section and the
        // print-to-file key; its value is the PDF path the commands print into.
        test::fakes().settings.values.insert(test::FakeSettings::Path(EditionStrings.RegAppName,
                                                                      QLatin1String(kSettingsSection),
                                                                      QLatin1String(kPrintToFileKey)),
                                             path);
        // Installing the Qt services first provides the real target; the struct is then rebuilt
        // around it with the fake dialog and measurer, so copy counts still come from the fake's
        // scripted answers.
        platform::InstallQtPrintServices();
        platform::PrintTarget* qt = platform::printServices().target;
        platform::printServices() = platform::PrintServices{qt, &test::fakes().printDialog, &test::fakes().measure};
    }

    TransConfRecord transmitterConf;
    bool readRefused = false;
    int reads = 0;
    QStringList labels;

private:
    // As members, both guards take the hooks when the fixture is constructed, which is before
    // SetUp replaces them.
    test::HookGuard<ConfigReadHooks> savedRead_{ConfReadHooks};
    test::HookGuard<PrintCommandSeams> savedSeams_{PrintSeams()};
};

} // namespace

TEST_F(PrintCommands, TransmitterReportPrintsEachCopyFromTheReadConfiguration)
{
    test::SimTransmitter sim = test::SimTransmitter::Gen1(2);
    test::ScopedSimSerial line(sim);
    // The fake dialog's scripted answer is the copy count: 2 gives two printed documents while the
    // dialog is shown only once.
    test::fakes().printDialog.answers = {2};
    Print_TransConfiguration();
    EXPECT_EQ(test::fakes().printDialog.shown, 1);
    ASSERT_EQ(printer().printed().size(), 2u);
    EXPECT_EQ(at(lastPage(), 3000, 500), QStringLiteral("Source: Transmitter"));
    // The tag prints padded to 15 characters: FROM-TRANS is 10 characters plus 5 spaces.
    EXPECT_EQ(at(lastPage(), 4000, 5500), QStringLiteral("FROM-TRANS     "));
    // -1 marks the last print as taken from the transmitter; the PC print further down leaves 0.
    EXPECT_EQ(PrintFromTrans, -1);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(CommError, 0);
    EXPECT_FALSE(test::fakes().cursor.busy);
}

TEST_F(PrintCommands, NoCopiesOrCancelPrintNothingAndSayNothing)
{
    test::SimTransmitter sim = test::SimTransmitter::Gen1(2);
    test::ScopedSimSerial line(sim);
    // First 0 copies, then no answer (std::nullopt), which stands for Cancel.
    test::fakes().printDialog.answers = {0, std::nullopt};
    Print_TransConfiguration();
    EXPECT_TRUE(printer().documents.empty());
    EXPECT_TRUE(messages().isEmpty());
    // Clearing what the simulator received lets the test show that Cancel ends the command before
    // any transmitter traffic.
    sim.received.clear();
    Print_TransConfiguration(); // Cancel: the transmitter is not even asked
    EXPECT_TRUE(sim.received.empty());
    EXPECT_TRUE(printer().documents.empty());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PrintCommands, NoTransmitterOrCalibrationModeEndWithTheirMessage)
{
    test::SimTransmitter sim = test::SimTransmitter::Gen1(2);
    test::ScopedSimSerial line(sim);
    // A silent transmitter: identification fails, and each command ends with LangErr[80].
    sim.SetFault(test::SimFault::Silence, -1);
    Print_TransConfiguration();
    EXPECT_EQ(test::fakes().printDialog.shown, 1); // the dialog comes first for the report
    EXPECT_EQ(messages(), QStringList{LangErr[80]});
    Print_TransLabel();
    EXPECT_EQ(test::fakes().printDialog.shown, 1); // and after identification for the label
    EXPECT_EQ(messages(), (QStringList{LangErr[80], LangErr[80]}));
    // The communication error code is back at 0 after both failures.
    EXPECT_EQ(CommError, 0);

    sim.ClearFault();
    sim.calibrationMode = true;
    Print_TransConfiguration();
    Print_TransLabel();
    // mid(2) skips the two earlier messages; calibration mode gives LangErr[81] for both commands,
    // and reads stays 0, so neither command read the configuration.
    EXPECT_EQ(messages().mid(2), (QStringList{LangErr[81], LangErr[81]}));
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(printer().documents.empty());
    EXPECT_TRUE(test::fakes().messages.shown[0].style & platform::Exclamation);
}

TEST_F(PrintCommands, ARefusedReadSaysSoAndPrintsNothing)
{
    test::SimTransmitter sim = test::SimTransmitter::Gen1(2);
    test::ScopedSimSerial line(sim);
    // Every read returns false: each command shows LangMsg[39] and stops before printing.
    readRefused = true;
    Print_TransConfiguration();
    Print_TransLabel();
    EXPECT_EQ(messages(), (QStringList{LangMsg[39], LangMsg[39]}));
    EXPECT_TRUE(printer().documents.empty());
}

TEST_F(PrintCommands, LabelRefusedForItsModelsButTheReportPrints)
{
    // Gen2(101) identifies as model 101, one of the models Test_LabelRefused rejects.
    test::SimTransmitter sim = test::SimTransmitter::Gen2(101);
    test::ScopedSimSerial line(sim);
    Print_TransLabel();
    EXPECT_EQ(messages(), QStringList{LangMsg[34]}); // no closing message after it
    EXPECT_EQ(LangMsg[34], QStringLiteral("Can't print label for Dravel / DL-X/Dravel-X"));
    // The refusal comes before the print dialog and before the label printout.
    EXPECT_EQ(test::fakes().printDialog.shown, 0);
    EXPECT_TRUE(labels.isEmpty());
    // The report from the same transmitter still prints and adds no message.
    Print_TransConfiguration();
    EXPECT_EQ(printer().printed().size(), 1u);
    EXPECT_EQ(messages().size(), 1);

    // Refused models are 1, 11 and 101 to 104; 100 and 105 check both edges of the last run.
    for (int model : {1, 11, 101, 102, 103, 104})
        EXPECT_TRUE(Test_LabelRefused(model)) << model;
    for (int model : {0, 2, 10, 100, 105})
        EXPECT_FALSE(Test_LabelRefused(model)) << model;
}

TEST_F(PrintCommands, TransmitterLabelLeavesTheEditedConfigurationAlone)
{
    test::SimTransmitter sim = test::SimTransmitter::Gen1(10);
    test::ScopedSimSerial line(sim);
    // 0x3A must come back in the message as the hex text 3A appended to LangMsg[27].
    transmitterConf.RotarySwitch = 0x3A;
    CurConf = test::Pt100Conf();
    CurConf.TagNo = QStringLiteral("EDITED");
    Print_TransLabel();
    EXPECT_EQ(messages(), QStringList{LangMsg[27] + QStringLiteral("3A")});
    EXPECT_EQ(labels, QStringList{QStringLiteral("FROM-TRANS")});
    EXPECT_EQ(printer().printed().size(), 1u);
    // The label came from the transmitter's record, and the editor's CurConf keeps its own tag.
    EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("EDITED"));
    EXPECT_EQ(TransConf.TagNo.trimmed(), QStringLiteral("FROM-TRANS"));
}

TEST_F(PrintCommands, PCReportNeedsTheEditorAndItsValidation)
{
    CurConf = test::Pt100Conf();
    // The editor validates the model among those it offers: this edition's offer only models
    // without a label, so model 2 is offered here.
    EditionStrings.ModelList[static_cast<std::size_t>(ModelIndexOfCode(2))].Enabled = -1;
    CurConf.TagNo = QStringLiteral("ON-THE-PC");
    CurConf.InpMin = -1000; // below the sensor's range: the editor's validation refuses it
    Print_PCConfiguration(); // the editor is closed: nothing happens
    Print_PCLabel();
    EXPECT_EQ(test::fakes().printDialog.shown, 0);
    EXPECT_TRUE(messages().isEmpty()) << "no validation ran";

    // Enabling the two print menu entries is what these commands take as the editor being open.
    Set_MenuEnabled(Mnu::mnuPriPC, true);
    Set_MenuEnabled(Mnu::mnuPriLPC, true);
    Print_PCConfiguration();
    EXPECT_EQ(messages().size(), 1) << "validated once, with its messages shown";
    EXPECT_EQ(test::fakes().printDialog.shown, 0);
    // Clearing the shown messages makes the later checks count from zero.
    test::fakes().messages.shown.clear();

    CurConf.InpMin = 0;
    // TransConf gets its own content, tag IN-TRANS and a K thermocouple, so the test can show that
    // the PC print leaves it untouched.
    TransConf = test::Pt100Conf();
    TransConf.TagNo = QStringLiteral("IN-TRANS");
    TransConf.InpType = InpTypeCode::TcK;
    Print_PCConfiguration();
    ASSERT_EQ(printer().printed().size(), 1u);
    EXPECT_EQ(at(lastPage(), 3000, 500), QStringLiteral("Source: PC"));
    EXPECT_EQ(at(lastPage(), 4000, 5500), QStringLiteral("ON-THE-PC      "));
    EXPECT_EQ(PrintFromTrans, 0);
    // The transmitter's record is what it was: the views go on showing the transmitter.
    EXPECT_EQ(TransConf.TagNo.trimmed(), QStringLiteral("IN-TRANS"));
    EXPECT_EQ(TransConf.InpType, InpTypeCode::TcK);

    Print_PCLabel();
    EXPECT_EQ(labels, QStringList{QStringLiteral("ON-THE-PC")});
    // Model 101 in the edited record is refused for the label too, and no second label is
    // recorded.
    CurConf.TransType = 101;
    Print_PCLabel();
    EXPECT_EQ(messages(), QStringList{LangMsg[34]});
    EXPECT_EQ(labels.size(), 1);
}

TEST_F(PrintCommands, APrinterFailureGivesOneMessageAndNoFurtherCopy)
{
    Set_MenuEnabled(Mnu::mnuPriPC, true);
    CurConf = test::Pt100Conf();
    printer().failBegin = true;
    // Three copies are asked for, yet after the failed begin only one document exists: the command
    // stops at the first failure.
    test::fakes().printDialog.answers = {3};
    Print_PCConfiguration();
    EXPECT_EQ(printer().documents.size(), 1u);
    EXPECT_TRUE(printer().printed().empty());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(test::fakes().messages.shown[0].style & platform::Exclamation);
    EXPECT_FALSE(platform::Printer().DocOpen());

    // A PDF file that cannot be written, asked for by the settings entry.
    QTemporaryDir dir;
    // The folder under the temporary directory does not exist, so the PDF file cannot be created.
    printIntoPdf(dir.filePath(QStringLiteral("no/such/folder/report.pdf")));
    test::fakes().printDialog.answers = {2};
    Print_PCConfiguration();
    // PDF output is switched off before the assertions, so an ASSERT that ends the test early
    // still leaves it off.
    platform::SetPdfOutput(QString());
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[1].contains(QStringLiteral("report.pdf")));
    EXPECT_FALSE(platform::Printer().DocOpen());
}

TEST_F(PrintCommands, SettingsEntrySendsTheCopiesIntoPdfFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    printIntoPdf(path);
    Set_MenuEnabled(Mnu::mnuPriPC, true);
    CurConf = test::Pt100Conf();
    test::fakes().printDialog.answers = {2};
    Print_PCConfiguration();
    platform::SetPdfOutput(QString());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path));
    // Two copies go to report.pdf, and the second copy's file gets the suffix -2 before the
    // extension.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("report-2.pdf"))));
}

TEST_F(PrintCommands, PrintChoiceWindowOffersTheSourcesAndRunsTheChosenCommand)
{
    ShowPrintConf();
    ASSERT_TRUE(PrintConf_Loaded());
    FormPrintConf& w = *PrintConf_Window();
    // The choice window is not modal; it starts on the transmitter source and the protocol sheet
    // format.
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Print configuration"));
    EXPECT_EQ(w.Frm_Source->title(), QStringLiteral("Source"));
    EXPECT_EQ(w.Opt_Trans->text(), QStringLiteral("Present transmitter configuration"));
    EXPECT_EQ(w.Opt_PC->text(), QStringLiteral("PC edited configuration"));
    EXPECT_EQ(w.Frm_Format->title(), QStringLiteral("Print format"));
    EXPECT_EQ(w.Opt_Conf->text(), QStringLiteral("Protocol sheet"));
    EXPECT_EQ(w.Opt_Label->text(), QStringLiteral("Transmitter label"));
    EXPECT_EQ(w.Cmd_Cancel->toolTip(), QStringLiteral("Cancel and close window"));
    EXPECT_TRUE(w.Opt_Trans->isChecked());
    EXPECT_TRUE(w.Opt_Conf->isChecked());
    EXPECT_FALSE(w.Opt_PC->isEnabled()); // the editor is not open

    // The editor opens: the PC source is offered; it closes: the transmitter is the source again.
    Set_MenuEnabled(Mnu::mnuPriPC, true);
    EXPECT_TRUE(w.Opt_PC->isEnabled());
    w.Opt_PC->setChecked(true);
    // Disabling the menu again both disables the PC option and moves the choice back to the
    // transmitter.
    Set_MenuEnabled(Mnu::mnuPriPC, false);
    EXPECT_FALSE(w.Opt_PC->isEnabled());
    EXPECT_TRUE(w.Opt_Trans->isChecked());

    // OK hides the window before the command's printer dialog and unloads it afterwards.
    test::SimTransmitter sim = test::SimTransmitter::Gen1(2);
    test::ScopedSimSerial line(sim);
    bool visibleAtDialog = true;
    // The fake dialog's callback records whether the window was visible at the moment the copy
    // count was asked.
    test::fakes().printDialog.whenShown = [&] { visibleAtDialog = w.isVisible(); };
    w.Cmd_OK->click();
    test::fakes().printDialog.whenShown = nullptr;
    EXPECT_FALSE(visibleAtDialog);
    EXPECT_EQ(printer().printed().size(), 1u);
    EXPECT_EQ(at(lastPage(), 3000, 500), QStringLiteral("Source: Transmitter"));
    // After the command, the window is unloaded and the busy cursor has been reset.
    EXPECT_FALSE(PrintConf_Loaded());
    EXPECT_FALSE(test::fakes().cursor.busy);

    // The label through the window, and Cancel.
    ShowPrintConf();
    PrintConf_Window()->Opt_Label->setChecked(true);
    EXPECT_TRUE(PrintConf_Window()->Opt_Label->isEnabled());
    // Calling the click handler directly runs the label command from the transmitter record.
    PrintConf_Window()->Cmd_OK_Click();
    EXPECT_EQ(labels, QStringList{QStringLiteral("FROM-TRANS")});
    ShowPrintConf();
    PrintConf_Window()->Cmd_Cancel->click();
    EXPECT_FALSE(PrintConf_Loaded());
}

TEST_F(PrintCommands, LabelFormatIsUnavailableWithoutTheLabelPrintOut)
{
    // Without a label printout, the label format is reported unavailable and its option is
    // disabled.
    PrintSeams().PrintLabel = nullptr;
    EXPECT_FALSE(PrintLabel_Available());
    ShowPrintConf();
    EXPECT_FALSE(PrintConf_Window()->Opt_Label->isEnabled());
}
