// A whole basic calibration through the real serial port against the simulated transmitter on a
// pseudo-terminal with 2400-baud line timing, from the command to the end of the save: the first
// generation (model 1) and the second (model 101, firmware 14). The user answers every box and
// entry at once and presses Save after readMs milliseconds in the save window (0: at once; a
// technician takes a few seconds to read it). Reported: the run's seconds.
#include "app/program_state.h"
#include "calibration/basic_calib.h"
#include "calibration/calib_save.h"
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "dialogs/input_dialog.h"
#include "platform/serial_port.h"
#include "platform/usb_adapter.h"
#include "sim/pty_sim.h"
#include "sim/sim_gen1.h"
#include "sim/sim_gen2.h"
#include "support/fakes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <deque>

using namespace calvex;

namespace {

// Types the entries in order and presses Save readMs after the save window opened.
class User {
public:
    User(std::deque<QString> entries, int readMs) : entries_(std::move(entries)), readMs_(readMs)
    {
        // The 1 ms timer only fires while Run_BasicCalibration spins an event loop, such as a
        // modal window's own, so each new box is answered soon after it opens.
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(1);
    }

private:
    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        // last_ holds the window answered most recently, so a box that stays open across many 1 ms
        // polls gets only one answer; a QPointer turns null once that window is deleted.
        if (!w || !w->isVisible() || w == last_.data())
            return;
        last_ = w;
        QPointer<QWidget> target = w;
        if (qobject_cast<FormInput*>(w)) {
            // Entries are used in order, one per input box; once the deque is empty, each further
            // box gets empty text.
            const QString entry = entries_.empty() ? QString() : entries_.front();
            if (!entries_.empty())
                entries_.pop_front();
            // The click is deferred to a zero-delay single shot so that it runs after poll
            // returns, and target is re-checked in case the window closed in between.
            QTimer::singleShot(0, [target, entry] {
                if (auto* in = qobject_cast<FormInput*>(target.data())) {
                    in->TxtInput->setText(entry);
                    in->cmdOK->click();
                }
            });
        } else if (qobject_cast<FormViewCalibTime*>(w)) {
            // Save is clicked readMs after the save window was first seen; with 0 it is clicked on
            // the next pass of the event loop.
            QTimer::singleShot(readMs_, [target] {
                if (auto* f = qobject_cast<FormViewCalibTime*>(target.data()))
                    f->Command3D1->click();
            });
        }
    }
    std::deque<QString> entries_;
    int readMs_;
    QTimer timer_;
    QPointer<QWidget> last_;
};

void BM_CalibrationRunOverPty(benchmark::State& state)
{
    const int gen = static_cast<int>(state.range(0));
    const int readMs = static_cast<int>(state.range(1));
    double seconds = 0;
    for (auto _ : state) {
        // Every iteration starts from fresh program state and fakes, so messages from an earlier
        // run cannot count as this run's save.
        Reset_ProgramState();
        test::InstallFreshFakes();
        Init_Edition();
        Set_DefaultTexts();
        AppSettings.TemperatureUnit = 1;
        AppSettings.FiftyHz = 1;
        test::fakes().settings.values[test::FakeSettings::Path(EditionStrings.RegAppName, QLatin1String(kSettingsSection),
                                                               QLatin1String(kCalRefFileKey))] =
            QStringLiteral("/nonexistent/cal411.txt");
        // Generation 2 gets firmware 14 and its memory loaded before it is put into calibration
        // mode.
        test::SimTransmitter sim = gen == 1 ? test::SimTransmitter::Gen1(1) : test::SimTransmitter::Gen2(101);
        if (gen == 1) {
            test::Gen1_CalibrationMode(sim);
        } else {
            sim.firmwareVersion = 14;
            sim.LoadGen2Memory();
            test::Gen2_CalibrationMode(sim);
        }
        sim.lineTiming = true;
        test::PtyPortSession session{std::move(sim)};
        QString error;
        if (!session.Start(&error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        const platform::SerialOpenResult opened = platform::serialPort().Open(session.Pty().Path());
        if (!opened.ok()) {
            state.SkipWithError(qPrintable(opened.message));
            return;
        }
        // The model number matches the simulated transmitter: 1 or 101.
        TransConf.TransType = static_cast<std::int16_t>(gen == 1 ? 1 : 101);
        // The User is built before the run starts, so its timer is already polling when the first
        // box opens.
        User user({QStringLiteral("25"), QStringLiteral("4"), QStringLiteral("20")}, readMs);
        // Only the calibration itself is timed, not the pseudo-terminal setup.
        const auto t0 = std::chrono::steady_clock::now();
        Run_BasicCalibration();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const QStringList shown = test::fakes().messages.texts();
        // The run counts as saved only if LangErr[79] is among the messages shown; otherwise every
        // shown message is reported.
        if (!shown.contains(LangErr[79])) {
            state.SkipWithError(qPrintable(QStringLiteral("not saved: ") + shown.join(QStringLiteral(" | "))));
            break;
        }
        platform::ResetLinkDevices();
    }
    // Average seconds per iteration; with Iterations(1) this is the single run's time.
    state.counters["run_s"] = seconds / static_cast<double>(state.iterations());
}

// Real time is measured because most of the run is spent waiting on the timed serial line and the
// readMs delay.
BENCHMARK(BM_CalibrationRunOverPty)
    ->ArgNames({"gen", "readMs"})
    ->Args({1, 0})
    ->Args({1, 4000})
    ->Args({2, 0})
    ->Args({2, 4000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Use the offscreen platform unless one is already set, so the windows can open without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
