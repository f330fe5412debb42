// Every window of the program in English, with the longest texts its controls take (alarms,
// degF captions, the widest numbers of the boxes): no label, button, box or list item may be
// wider (or, wrapped, higher) than its control shows.
#include "shell_test_support.h"
#include "text_fit.h"

#include "calibration/calib_save.h"
#include "calibration/error_correction_window.h"
#include "calibration/force_output.h"
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "curves/curve_state.h"
#include "custlin/cust_linear_window.h"
#include "custlin/datapair_window.h"
#include "custlin/editor_range.h"
#include "custlin/polynomial_window.h"
#include "dialogs/input_dialog.h"
#include "dialogs/status_indicator.h"
#include "editor/edit_conf.h"
#include "editor/form_editconf.h"
#include "link/frames.h"
#include "link/live_values.h"
#include "reports/form_print_conf.h"
#include "reports/print_label.h"
#include "shell/about_box.h"
#include "shell/help_window.h"
#include "shell/settings_dialog.h"
#include "sim/sim_line.h"
#include "views/bar_gauge_windows.h"
#include "views/chart_windows.h"
#include "views/live_reads.h"
#include "views/view_commands.h"
#include "views/view_windows.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <functional>

using namespace calvex;
using namespace calvex::test;

namespace {

// Whatever the live views read: a custom thermocouple with a long tag, 4..20 mA.
void FakeSetUp()
{
    // Fills the transmitter configuration that the live views format from: type 101, input 9, a
    // fifteen-character tag, output 4..20 and input -200..1372. CommError is set to zero first, so
    // every view opened after this sees no communication error.
    CommError = 0;
    TransConf.TransType = 101;
    TransConf.InpType = 9;
    TransConf.TagNo = QStringLiteral("TT-12345-ABCDEF");
    TransConf.OutMin = 4;
    TransConf.OutMax = 20;
    TransConf.InpMin = -200;
    TransConf.InpMax = 1372;
}
// Each tick only sets CommError back to zero; no value is read, so the views keep whatever
// LiveValues the test has put there.
void FakeTick() { CommError = 0; }

// Runs each check in the program's folder with the default texts loaded and the live reads
// replaced by the fakes above. Results pile up in `fit`, and each test asserts at its end that
// nothing was cut.
class TextFitTest : public AppFolderFixture {
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        // The default texts come first, because the windows take their captions from them when
        // they are built.
        Set_DefaultTexts();
        Init_SensorLimits();
        // Unit 1 is degC, as ForEachUnit labels it; tests that do not switch units measure in
        // degC.
        AppSettings.TemperatureUnit = 1;
        // Each of the input, input-and-output and status read sets gets FakeSetUp in both of its
        // setup slots and FakeTick in both tick slots, so opening a view calls only these.
        for (LiveReadSet* s : {&LiveReads().input, &LiveReads().inpOut, &LiveReads().status})
            *s = LiveReadSet{{&FakeSetUp, &FakeSetUp}, {&FakeTick, &FakeTick}};
    }
    void TearDown() override
    {
        // Views and live reads are reset before the folder fixture tears down, the reverse of
        // SetUp. The editor range access is emptied because a test's read function captures a
        // local by reference, which must not outlive that test.
        Reset_ViewsState();
        Reset_LiveReads();
        editorRangeAccess() = {};
        AppFolderFixture::TearDown();
    }
    // Both temperature units, one after the other.
    static void ForEachUnit(const std::function<void(const QString&)>& body)
    {
        // Unit 1 is labelled degC and unit 2 degF; `body` runs once for each, in that order.
        for (int unit : {1, 2}) {
            AppSettings.TemperatureUnit = static_cast<std::int16_t>(unit);
            body(unit == 1 ? QStringLiteral("degC") : QStringLiteral("degF"));
        }
        // Put back to degC, so checks after the loop in the same test start from the unit SetUp
        // chose.
        AppSettings.TemperatureUnit = 1;
    }
    // Checks the modal window that `show` opens, then closes it with `close`.
    void CheckModal(const std::function<void()>& show, const QString& where,
                    const std::function<void(QWidget*)>& prepare = {},
                    const std::function<void(QWidget*)>& close = {})
    {
        // The `show` call does not return while its modal window is open, so the check runs from a
        // timer polling every 5 ms inside that modal loop. The timer starts before `show` for this
        // reason. `seen` keeps a second timeout from checking the same window again.
        bool seen = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Ticks before the dialog exists or is visible are skipped, and polling goes on.
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || seen)
                return;
            seen = true;
            poll.stop();
            if (prepare)
                prepare(w);
            // Pending layout and resize events are applied after `prepare` changed texts or tabs,
            // so the measured sizes are the ones shown.
            QCoreApplication::processEvents();
            fit.Check(w, where);
            // Closing or rejecting ends the modal loop, so `show` returns; if no modal window ever
            // appeared, `seen` stays false and the case fails.
            if (close)
                close(w);
            else if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
        });
        poll.start();
        show();
        EXPECT_TRUE(seen) << where.toStdString();
    }
    void Check(QWidget* w, const QString& where)
    {
        // Pending events are processed first, so geometry changed just before the call is laid out
        // when it is measured.
        QCoreApplication::processEvents();
        fit.Check(w, where);
    }

    TextFit fit;
};

// On failure, prints every cut text, one per line.
#define EXPECT_ALL_FIT() EXPECT_TRUE(fit.cut.isEmpty()) << fit.cut.join(QLatin1Char('\n')).toStdString()

} // namespace

TEST_F(TextFitTest, ShellWindows)
{
    Set_MainCaptions();
    FormMain main;
    main.ShowToolBar();
    main.show();
    Check(&main, QStringLiteral("main window"));

    FormStart start(&main);
    start.Form_Load();
    // Timer1 is stopped before the window is shown, so no tick of it runs while the window is
    // measured.
    start.Timer1->stop();
    start.show();
    Check(&start, QStringLiteral("start"));
    start.hide();

    // The settings window gets two ports to list, one of them with a two-digit number.
    port.available = {FakeComDevice(1), FakeComDevice(15)};
    FormMisc settings(&main);
    settings.show();
    Check(&settings, QStringLiteral("settings"));
    settings.hide();

    FormAboutBox about(&main);
    about.Form_Load();
    about.show();
    Check(&about, QStringLiteral("about"));
    about.hide();

    FormHelp help(&main);
    help.show();
    Check(&help, QStringLiteral("help"));
    help.hide();

    // The progress window is measured with its warning panel shown, holding control text 117,
    // after an update with 1.0.
    FormStatusIndicator& status = StatusIndicator();
    status.Pnl_Warning->setText(LangCtrlText[117]);
    status.Pnl_Warning->show();
    status.UpDateStatus(1.0f);
    status.show();
    Check(&status, QStringLiteral("progress"));
    Unload_StatusIndicator();

    // The input dialog with each prompt the program gives it.
    const std::pair<QString, QString> prompts[] = {
        {LangCtrlText[80], QLatin1Char(' ') + LangCtrlText[80] + QLatin1Char(':')},
        {LangCtrlText[81], QLatin1Char(' ') + LangCtrlText[81] + QLatin1Char(':')},
        {LangCtrlText[93], QLatin1Char(' ') + LangCtrlText[89] + QStringLiteral(" (°F):")},
        {LangCtrlText[93], QLatin1Char(' ') + LangCtrlText[90] + QLatin1Char(':')},
        {QStringLiteral("Print units for display"), QStringLiteral("Enter custom unit:")},
    };
    // Each prompt gets a fresh dialog: form_Input supplies it and Unload_FormInput drops it, so no
    // earlier caption or prompt sizes the next. The box holds a nine-character negative number.
    for (const auto& [caption, prompt] : prompts) {
        FormInput& input = form_Input();
        input.setWindowTitle(caption);
        input.SetPrompt(prompt);
        input.TxtInput->setText(QStringLiteral("-1234.567"));
        input.show();
        Check(&input, QStringLiteral("input dialog ") + prompt);
        Unload_FormInput();
    }
    EXPECT_ALL_FIT();
}

// Every model with every input it offers, each tab that shows what they change: tabs 0, 3 and 4
// follow the model, tabs 1 and 2 the input as well.
static void CheckEditorForEveryModelAndInput(TextFit& fit, int unit)
{
    // Every entry of the model list gets Enabled set to -1 before Show_EditConf builds the editor.
    for (auto& m : EditionStrings.ModelList)
        m.Enabled = -1;
    AppSettings.TemperatureUnit = static_cast<std::int16_t>(unit);
    const QString unitName = unit == 1 ? QStringLiteral("degC") : QStringLiteral("degF");
    // The editor starts from an empty record of type 101 with input span up to 100 and output
    // 4..20. DefConf is set to the same record.
    CurConf = TransConfRecord{};
    CurConf.TransType = 101;
    CurConf.InpMax = 100;
    CurConf.OutMin = 4;
    CurConf.OutMax = 20;
    DefConf = CurConf;
    Show_EditConf();
    FormEditConf& w = *EditConf_Window();
    w.show();
    // Tabs the current model or input disables are skipped. Events are processed after switching,
    // so the tab's controls are laid out before they are measured.
    auto check = [&](int tab, const QString& where) {
        if (!w.TabEnabled(tab))
            return;
        w.SetCurrentTab(tab);
        QCoreApplication::processEvents();
        fit.Check(&w, where + QStringLiteral(" tab %1").arg(tab));
    };
    // Tabs 0, 3 and 4 are checked once per model, and tabs 1 and 2 once per input of that model.
    // For example, two models with three inputs each give 2·3 + 2·3·2 = 18 checks.
    for (int model = 0; model < w.ListCount(Ctl::Cmb_Tra); ++model) {
        w.SetListIndex(Ctl::Cmb_Tra, model);
        const QString modelName = unitName + QStringLiteral(" editor ") + w.ListItem(Ctl::Cmb_Tra, model);
        for (int tab : {0, 3, 4})
            check(tab, modelName);
        for (int inp = 0; inp < w.ListCount(Ctl::Cmb_Inp); ++inp) {
            w.SetListIndex(Ctl::Cmb_Inp, inp);
            for (int tab : {1, 2})
                check(tab, modelName + QStringLiteral(" input ") + w.ListItem(Ctl::Cmb_Inp, inp));
        }
    }
    Unload_EditConf();
    AppSettings.TemperatureUnit = 1;
    // The same cut text turns up for many models and inputs, and each is reported once.
    fit.cut.removeDuplicates();
}

TEST_F(TextFitTest, ConfigurationEditorInDegC)
{
    CheckEditorForEveryModelAndInput(fit, 1);
    EXPECT_ALL_FIT();
}

TEST_F(TextFitTest, EngineeringBoxesHoldTheLongestAcceptedValue)
{
    // The longest texts of an engineering value the editor accepts: a bound of a custom
    // linearisation shown in degF, and a single at the bound with its seven digits.
    CurConf = TransConfRecord{};
    CurConf.TransType = 101;
    CurConf.InpType = InpTypeCode::TcCustom;
    CurConf.InpMax = 100;
    CurConf.OutMin = 4;
    CurConf.OutMax = 20;
    DefConf = CurConf;
    Show_EditConf();
    FormEditConf& w = *EditConf_Window();
    w.show();
    w.SetCurrentTab(1);
    // Each text goes into both the engineering minimum and maximum boxes on tab 1, and the window
    // is measured after each one.
    for (const char* text : {"-100001.003125", "-99967.99140625", "-100000.9"}) {
        w.SetText(Ctl::Txt_EngMin, QString::fromUtf8(text));
        w.SetText(Ctl::Txt_EngMax, QString::fromUtf8(text));
        QCoreApplication::processEvents();
        fit.Check(&w, QString::fromUtf8(text));
    }
    Unload_EditConf();
    EXPECT_ALL_FIT();
}

TEST_F(TextFitTest, ConfigurationEditorInDegF)
{
    CheckEditorForEveryModelAndInput(fit, 2);
    EXPECT_ALL_FIT();
}

TEST_F(TextFitTest, LiveViewsWithTheirAlarmsInBothUnits)
{
    // A simulated second-generation transmitter of type 101 sits on the serial line for the whole
    // test; the line is released when `line` goes out of scope.
    test::SimTransmitter sim = test::SimTransmitter::Gen2(101);
    test::ScopedSimSerial line{sim};
    ForEachUnit([&](const QString& unit) {
        struct Alarm {
            const char* name;
            std::int16_t broken, lowIso;
        };
        // Three alarm states: a plain value, low isolation raised (lowIso -1), and sensor break
        // raised (broken -1).
        for (const Alarm& a : {Alarm{"value", 0, 0}, Alarm{"low isolation", 0, -1}, Alarm{"sensor break", -1, 0}}) {
            const QString where = unit + QLatin1Char(' ') + QLatin1String(a.name) + QLatin1Char(' ');
            // `values()` resets LiveValues and sets wide numbers and the alarm flags. It is called
            // before the toggle and again after the window is shown, so whatever opening changed
            // is put back before Timer1_Timer formats the values.
            auto values = [&] {
                LiveValues = LiveValuesRec{};
                LiveValues.LiveInputValue = -1234.5;
                LiveValues.LiveOutputValue = 21.5;
                LiveValues.TerminalTemp = -40.25;
                LiveValues.SensorBroken = a.broken;
                LiveValues.LowIsoAlarm = a.lowIso;
                LiveValues.LowIsoMonitor = -1;
            };

            values();
            Toggle_ViewInput();
            // A null Ptr means the toggle opened no window, and that view is skipped.
            if (FormViewInput* w = ViewInputWindow().Ptr()) {
                w->show();
                values();
                w->Timer1_Timer();
                Check(w, where + QStringLiteral("input view"));
                // The view is also measured grown twice: first twice as wide and half as high
                // again, then half as wide again and three times as high. A 300×200 window becomes
                // 600×300, then 900×900.
                w->resize(w->width() * 2, w->height() * 3 / 2);
                Check(w, where + QStringLiteral("input view enlarged"));
                w->resize(w->width() * 3 / 2, w->height() * 3);
                Check(w, where + QStringLiteral("input view tall"));
            }
            // The second toggle closes the view; events are processed so it is gone before the
            // next view opens.
            Toggle_ViewInput();
            QCoreApplication::processEvents();

            values();
            Toggle_ViewInpOut();
            if (FormViewInpOut* w = ViewInpOutWindow().Ptr()) {
                w->show();
                values();
                w->Timer1_Timer();
                Check(w, where + QStringLiteral("input-and-output view"));
            }
            Toggle_ViewInpOut();
            QCoreApplication::processEvents();

            values();
            Toggle_ViewStatus();
            if (FormViewStatus* w = ViewStatusWindow().Ptr()) {
                w->show();
                values();
                w->Timer1_Timer();
                Check(w, where + QStringLiteral("sensor-status view"));
            }
            Toggle_ViewStatus();
            QCoreApplication::processEvents();
        }
        // The bar graph and gauge do not depend on the alarm cases, so they are checked once per
        // unit. They are found among the visible top-level widgets by their type.
        Toggle_ViewBargraph();
        QCoreApplication::processEvents();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && qobject_cast<FormViewBargraph*>(top))
                Check(top, unit + QStringLiteral(" bar graph"));
        Toggle_ViewBargraph();
        QCoreApplication::processEvents();
        Toggle_ViewGauge();
        QCoreApplication::processEvents();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && qobject_cast<FormViewGauge*>(top))
                Check(top, unit + QStringLiteral(" gauge"));
        Toggle_ViewGauge();
        QCoreApplication::processEvents();
    });
    SampInterval = 59500;
    CheckModal(&Show_SampInterval, QStringLiteral("sample interval"));
    // The chart recorder: its settings dialog, the chart and the chart's own settings.
    Toggle_ViewLineprinter();
    // Toggling the chart recorder first opens its settings window, which must exist for the rest
    // of the test.
    FormLogInpConf* logConf = LogInpConfWindow().Ptr();
    ASSERT_NE(logConf, nullptr);
    // A path has no longest text: the box shows a short one.
    const QString logFile = logConf->Txt_FileName->text();
    // The original path is restored before OK, so the chart opens with the file name it had.
    logConf->Txt_FileName->setText(QStringLiteral("CHART.LOG"));
    Check(logConf, QStringLiteral("chart settings"));
    logConf->Txt_FileName->setText(logFile);
    logConf->Cmd_OK->click();
    QCoreApplication::processEvents();
    FormViewLineprinter* chart = ViewLineprinterWindow().Ptr();
    ASSERT_NE(chart, nullptr);
    Check(chart, QStringLiteral("chart"));
    // All six time labels, as a chart running for a while shows them.
    for (QLabel* l : chart->Lbl_XAxis) {
        l->setText(Chart_TimeStamp(QDateTime(QDate(2026, 5, 28), QTime(23, 58, 58))));
        l->show();
    }
    Check(chart, QStringLiteral("chart time labels"));
    CheckModal([chart] { chart->Cmd_Graph_Click(); }, QStringLiteral("chart graph settings"));
    chart->Cmd_Exit_Click();
    QCoreApplication::processEvents();
    EXPECT_ALL_FIT();
}

TEST_F(TextFitTest, ConfigurationViewForEveryInputInBothUnits)
{
    ForEachUnit([&](const QString& unit) {
        // Three models times inputs 0..31 give 96 configuration views per unit, 192 in all. Each
        // is loaded from a fresh record and unloaded after the check, so no text carries over.
        for (int model : {1, 4, 101}) {
            for (int inp = 0; inp <= 31; ++inp) {
                TransConf = TransConfRecord{};
                TransConf.TransType = static_cast<std::int16_t>(model);
                TransConf.InpType = static_cast<std::int16_t>(inp);
                TransConf.InpMin = -200;
                TransConf.InpMax = 1372;
                TransConf.ExtRefTemp = -40.25f;
                TransConf.EngMin = -1234.5f;
                TransConf.EngMax = 12345.5f;
                TransConf.SensBreakOut = 21.6f;
                TransConf.OutMin = 4;
                TransConf.OutMax = 20;
                TransConf.LinType = 3;
                TransConf.TagNo = QStringLiteral("TT-12345-ABCDEF");
                // Four lines of free text, joined with CR LF.
                TransConf.TransText = QStringLiteral("Boiler house 2, return line\r\nSensor in pocket, 2 m cable\r\nCalibrated by the workshop\r\nNext check in May");
                FormViewConfig& w = ViewConfigWindow().Get();
                w.Form_Load();
                w.show();
                Check(&w, QStringLiteral("configuration view %1 model %2 input %3").arg(unit).arg(model).arg(inp));
                ViewConfigWindow().Unload();
            }
        }
    });
    // Models that share an input repeat the same cut text, and each is reported once.
    fit.cut.removeDuplicates();
    EXPECT_ALL_FIT();
}

TEST_F(TextFitTest, CustomLinearisationWindowsWithTheirWidestNumbers)
{
    // The range editor reads these six texts through the fake read function; writes are dropped.
    EditorRangeTexts editor{QStringLiteral("0"), QStringLiteral("1000"), QStringLiteral("0"), QStringLiteral("41.2763"),
                            QStringLiteral("0"), QStringLiteral("1000")};
    editorRangeAccess().read = [&] { return editor; };
    editorRangeAccess().write = [](const EditorRangeTexts&) {};
    ForEachUnit([&](const QString& unit) {
        CurConf = TransConfRecord{};
        CurConf.TransType = 101;
        CurConf.LinType = 3;
        CurConf.InpType = InpTypeCode::TcCustom;
        CurConf.CjcMode = 1;
        CurConf.InpMin = 0;
        CurConf.InpMax = 1000;
        // All X boxes get an eight-character value and all Y boxes a nine-character one before the
        // data pairs window is measured.
        CheckModal(&Show_EnterDatapairs, unit + QStringLiteral(" data pairs"), [](QWidget* top) {
            auto* w = static_cast<form_EnterDatapairs*>(top);
            for (QLineEdit* box : w->Txt_X)
                box->setText(QStringLiteral("-1234.56"));
            for (QLineEdit* box : w->Txt_Y)
                box->setText(QStringLiteral("-138.8581"));
        });
        CheckModal(&Show_EnterDatapairs, unit + QStringLiteral(" data pairs, cold junction"), [](QWidget* top) {
            auto* w = static_cast<form_EnterDatapairs*>(top);
            // Tab 1 is where the cold-junction boxes lie; it is selected before they are filled
            // and measured.
            w->SSTab1->setCurrentIndex(1);
            // The widest text of a cold-junction voltage: 15 significant digits.
            for (QLineEdit* box : w->Txt_CJC)
                box->setText(QStringLiteral("-0.0123456789012345"));
        });
        CheckModal(&Show_EnterPolynomials, unit + QStringLiteral(" polynomials"));
        CheckModal(&Show_EnterPolynomials, unit + QStringLiteral(" polynomials, cold junction"), [](QWidget* top) {
            static_cast<form_EnterPolynomials*>(top)->SSTab1->setCurrentIndex(1);
        });
        // The first-generation table is opened for type 4 with input 9. Its view then reads
        // TransConf, copied from CurConf with the input set to TcCustom.
        CurConf.TransType = 4;
        CurConf.InpType = 9;
        CheckModal(&Show_CustLinear, unit + QStringLiteral(" first-generation table"));
        TransConf = CurConf;
        TransConf.InpType = InpTypeCode::TcCustom;
        CheckModal(&Show_ViewCustLin, unit + QStringLiteral(" first-generation table view"));
    });
    EXPECT_ALL_FIT();
}

TEST_F(TextFitTest, CalibrationAndPrintWindows)
{
    test::SimTransmitter sim = test::SimTransmitter::Gen2(101);
    test::ScopedSimSerial line{sim};
    FormForceTorn& force = form_ForceTorn();
    // Form_Load must succeed here, which needs the simulated transmitter on the line.
    ASSERT_TRUE(force.Form_Load());
    force.show();
    Check(&force, QStringLiteral("forced output"));
    // Choosing the pattern option changes the window's layout, so it is measured again.
    force.Opt_Pattern->setChecked(true);
    Check(&force, QStringLiteral("forced output, pattern"));
    force.Cmd_Exit->click();
    QCoreApplication::processEvents();

    CurConf = TransConfRecord{};
    CurConf.TransType = 101;
    CurConf.InpType = 0;
    CurConf.InpMax = 100;
    TransConf = CurConf;
    // Every tab of field calibration is measured from inside the modal loop, then tab 0 is
    // selected again. The window is closed with its Cancel button rather than a reject.
    CheckModal(&Show_ErrorCorrection, QStringLiteral("field calibration"), [&](QWidget* top) {
        auto* w = static_cast<FormErrorCorrection*>(top);
        for (int tab = 0; tab < w->SSTab1->count(); ++tab) {
            w->SSTab1->setCurrentIndex(tab);
            Check(w, QStringLiteral("field calibration tab %1").arg(tab));
        }
        w->SSTab1->setCurrentIndex(0);
    }, [](QWidget* top) { static_cast<FormErrorCorrection*>(top)->Cmd_Cancel->click(); });
    // The calibration-save window is closed with its Command3D3 button.
    CheckModal([] { Show_ViewCalibTime(LangCtrlText[93]); }, QStringLiteral("calibration save"), {},
               [](QWidget* top) { static_cast<FormViewCalibTime*>(top)->Command3D3->click(); });

    // Print configuration is measured as an ordinary window; label placement opens modal.
    FormPrintConf printConf;
    printConf.Form_Load();
    printConf.show();
    Check(&printConf, QStringLiteral("print configuration"));
    printConf.hide();
    CheckModal(&Show_FormPrint, QStringLiteral("label placement"));
    EXPECT_ALL_FIT();
}
