// Shared set-up of the basic-calibration tests: a simulated first-generation transmitter in
// calibration mode on the serial line, and the user at the keyboard: typed entries for the entry
// dialog and a choice in the save window, taken in order as the modal windows appear.
#pragma once

#include "calibration/calib_save.h"
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "dialogs/input_dialog.h"
#include "link/frames.h"
#include "link/transfer_state.h"
#include "sim/sim_gen1.h"
#include "sim/sim_gen2.h"
#include "sim/sim_line.h"
#include "support/fakes.h"
#include "../gen1/gen1_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace calvex::test {

// Answers the entry dialog with the queued texts (nothing: Cancel) and the save window with
// Save or Cancel. Records what each entry dialog showed.
class CalibUser {
public:
    enum class SaveChoice { Save, Cancel };
    CalibUser()
    {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    ~CalibUser()
    {
        timer_.stop();
        EXPECT_TRUE(entries.empty()) << entries.size() << " typed entries were never asked for";
    }
    CalibUser& Type(const QString& text)
    {
        entries.emplace_back(text);
        return *this;
    }
    CalibUser& CancelEntry()
    {
        entries.emplace_back(std::nullopt);
        return *this;
    }

    std::deque<std::optional<QString>> entries;
    SaveChoice save = SaveChoice::Cancel;
    QStringList captions;       // of the entry dialogs, in order
    QStringList prompts;        // their prompts
    QStringList texts;          // the texts their boxes showed
    int saveWindows = 0;        // save windows seen
    QString saveCaption;

private:
    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == last_.data())
            return;
        last_ = w;
        QPointer<QWidget> target = w;
        // Acted on from its own timer event: a click that opens the next modal window waits in
        // that window's loop, and the poll must be free to fire in there.
        if (auto* input = qobject_cast<FormInput*>(w)) {
            captions << input->windowTitle();
            prompts << input->PnlInput->text();
            texts << input->TxtInput->text();
            std::optional<QString> entry;
            if (!entries.empty()) {
                entry = entries.front();
                entries.pop_front();
            }
            QTimer::singleShot(0, [target, entry] {
                auto* in = qobject_cast<FormInput*>(target.data());
                if (!in)
                    return;
                if (entry) {
                    in->TxtInput->setText(*entry);
                    in->cmdOK->click();
                } else {
                    in->cmdcancel->click();
                }
            });
        } else if (auto* form = qobject_cast<FormViewCalibTime*>(w)) {
            ++saveWindows;
            saveCaption = form->windowTitle();
            const bool doSave = save == SaveChoice::Save;
            QTimer::singleShot(0, [target, doSave] {
                if (auto* f = qobject_cast<FormViewCalibTime*>(target.data()))
                    (doSave ? f->Command3D1 : f->Command3D3)->click();
            });
        }
    }
    QTimer timer_;
    QPointer<QWidget> last_;
};

// A simulated transmitter on the serial line and the frames it received.
class SimLineTest : public testing::Test {
protected:
    // Puts this transmitter on the line in place of the one before.
    void Connect(SimTransmitter s)
    {
        line.reset();
        sim = std::move(s);
        line = std::make_unique<ScopedSimSerial>(sim);
    }
    // The frames received from index from on, as text.
    QStringList Received(std::size_t from = 0) const
    {
        QStringList out;
        for (std::size_t i = from; i < sim.received.size(); ++i)
            out << QString::fromLatin1(sim.received[i]);
        return out;
    }
    SimTransmitter sim;
    std::unique_ptr<ScopedSimSerial> line;
};

// The language texts, a fixed calibration and a Pt100 configuration; Use() connects a
// first-generation transmitter of the model in calibration mode.
class CalibFixture : public SimLineTest {
protected:
    void SetUp() override
    {
        Init_Edition();
        Set_DefaultTexts();
        Init_SensorLimits();
        SetFixedCalConst();
        SetPt100Config(1);
        // As saved: a run starts without offering to save it.
        DefConf = CurConf;
        WriteImage.fill(0);
    }
    void Use(int model)
    {
        line.reset();
        sim = SimTransmitter::Gen1(model);
        script = &Gen1_CalibrationMode(sim);
        line = std::make_unique<ScopedSimSerial>(sim);
        TransConf.TransType = static_cast<std::int16_t>(model);
        CommError = 0;
    }
    // A second-generation transmitter (model 101) of the firmware version in calibration mode;
    // the reference file is one that does not exist (nominal values) until SetRefFile.
    void UseGen2(int firmwareVersion)
    {
        line.reset();
        sim = SimTransmitter::Gen2(101);
        sim.firmwareVersion = firmwareVersion;
        sim.LoadGen2Memory();
        script2 = &Gen2_CalibrationMode(sim);
        line = std::make_unique<ScopedSimSerial>(sim);
        TransConf.TransType = 101;
        CommError = 0;
        SetRefFile(QStringLiteral("/nonexistent/cal411.txt"));
    }
    static void SetRefFile(const QString& path)
    {
        fakes().settings.values[FakeSettings::Path(EditionStrings.RegAppName, QLatin1String(kSettingsSection),
                                                   QLatin1String(kCalRefFileKey))] = path;
    }
    // Sets the last reply as if the transmitter had answered with this name and DAC value.
    static void LastReply(const char* name, int value)
    {
        const unsigned v = static_cast<unsigned>(value) & 0xFFFFFFu;
        QByteArray r = SimTransmitter::MakeFrame(name[0], 0, {static_cast<std::uint8_t>(v & 0xFF),
                                                              static_cast<std::uint8_t>((v >> 8) & 0xFF),
                                                              static_cast<std::uint8_t>((v >> 16) & 0xFF), 0});
        r[2] = name[1];
        ReplyBuf = r;
    }
    static QStringList Shown() { return fakes().messages.texts(); }
    Gen1CalScript* script = nullptr;
    Gen2CalScript* script2 = nullptr;
};

// The end of a calibration run saved on a line that may have been out of step: either the save
// went through (its success message shown) and wrote what a clean run wrote, or the run ended with
// the communication error and "terminated", and the memory is as before the run. Compares the
// first `size` bytes of the D area.
inline void ExpectSavedAsCleanOrNothing(const QStringList& shown, const std::array<std::uint8_t, 65536>& before,
                                        const std::array<std::uint8_t, 65536>& after,
                                        const std::array<std::uint8_t, 65536>& clean, int size)
{
    const auto differences = [size](const auto& a, const auto& b) {
        QStringList out;
        for (int i = 0; i < size; ++i)
            if (a[static_cast<std::size_t>(i)] != b[static_cast<std::size_t>(i)])
                out << QStringLiteral("D%1: %2 not %3").arg(i).arg(a[static_cast<std::size_t>(i)]).arg(b[static_cast<std::size_t>(i)]);
        return out.join(QStringLiteral(", ")).toStdString();
    };
    if (shown.contains(LangErr[79])) {
        EXPECT_EQ(differences(after, clean), "") << "saved with the success message";
    } else {
        ASSERT_GE(shown.size(), 2);
        EXPECT_TRUE(shown.at(shown.size() - 2).startsWith(LangErr[80])) << shown.at(shown.size() - 2).toStdString();
        EXPECT_EQ(shown.back(), LangErr[66]);
        EXPECT_EQ(differences(after, before), "") << "written without the success message";
    }
}

} // namespace calvex::test
