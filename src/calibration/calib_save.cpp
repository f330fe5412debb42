/*
 * Runs the save window that ends a completed basic calibration and the two first-generation save
 * sequences it starts. The window's Save button checks that the readings were taken in step with
 * their requests, then picks the sequence by generation and model. Each sequence runs inside
 * RunPasses, which repeats a failed pass from the same CalConst for as long as the user answers
 * OK. The window lives in a function-local holder, created by Show_ViewCalibTime, unloaded when
 * exec returns and destroyed by Reset_CalibSaveState.
 */
#include "calibration/calib_save.h"

#include "calibration/calib_tables.h"
#include "core/command_state.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/window_holder.h"
#include "gen1/ulvo_frames.h"
#include "gen1/ulvo_params.h"
#include "gen2/torn_write.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/memory_image.h"
#include "link/transfer_state.h"
#include "platform/platform.h"

#include <QLabel>
#include <QPushButton>

namespace calvex {

namespace {

constexpr char kFrameH[] = ":H00000000000000!";
constexpr char kFrameRotaryPresets[] = ":A003000008080D0!";

// True for a rotary model (0 or 10) when the mains setting is not fifty hertz.
bool SixtyHzRotary() { return Ulvo_IsRotaryModel(TransConf.TransType) && AppSettings.FiftyHz == 0; }

// Sends the frames; only the last one's result counts.
bool SendGroup(std::initializer_list<const char*> frames)
{
    for (const char* f : frames)
        Send_FixedFrame(f);
    // Success is read from CommError after the whole group has gone out, not from each send.
    return CommError == 0;
}
bool OpeningGroup() { return SendGroup({kFrameCalibEnable, kFrameG, kFrameRotaryPresets, kFrameI}); }
bool FullReopening() { return SendGroup({kFrameH, kFrameCalibEnable, kFrameG, kFrameRotaryPresets}); }
bool ShortReopening() { return SendGroup({kFrameH, kFrameCalibEnable}); }

// A block written, read back and compared.
bool WriteVerified(int addr, int len) { return Write_BlockB(addr, len) && Read_BlockD(addr, len) && Verify_Image(addr, len); }

// Runs passes until one goes through or the user stops retrying.
void RunPasses(const std::function<bool()>& pass)
{
    // Each pass starts from the constants as they were before the first pass, so a pass that fails
    // after changing them does not feed its changes into the retry.
    const CalConstRec loaded = CalConst;
    do {
        CalConst = loaded;
        // Stays 0 when the pass succeeds, which ends the loop and is what the window later reads
        // as success.
        CalMsgAnswer = 0;
        if (!pass()) {
            CalMsgAnswer = static_cast<std::int16_t>(
                platform::MsgBox(LangErr[78], platform::OkCancel | platform::Question));
            // Cleared so the next pass's own sends decide its outcome; Cancel leaves an answer
            // other than 1 and ends the loop.
            CommError = 0;
        }
    } while (CalMsgAnswer == 1);
}

WindowHolder<FormViewCalibTime>& Holder()
{
    // Function-local static: the holder is built on first use and shared by Show_ViewCalibTime,
    // the query functions and Reset_CalibSaveState.
    static WindowHolder<FormViewCalibTime> holder;
    return holder;
}

} // namespace

void Save_BasicCalib_Gen1A(const CalibProgress& progress)
{
    RunPasses([&] {
        if (!OpeningGroup())
            return false;
        progress(QStringLiteral(" 0"));
        // The constant block is sent before any slot group; it reports failure only through
        // CommError.
        Build_CalibConstBlock();
        if (CommError != 0)
            return false;
        if (SixtyHzRotary())
            Scale_MainsReadings(545.0 / 655.0);
        // The seven slot groups with the frames before each and the progress shown with it.
        struct GroupStep {
            bool (*frames)();
            const char* progress;
            void (*write)();
        };
        // The first group needs no frames before it because the opening group has just been sent.
        const GroupStep steps[] = {
            {nullptr, " 3", &Calc_CalibSet_Pt100Low},        {&FullReopening, " 13", &Calc_CalibSet_Pt100High},
            {&FullReopening, " 25", &Calc_CalibSet_Pt100Wide}, {&FullReopening, " 36", &Calc_CalibSet_Pt100Mid},
            {&ShortReopening, " 47", &Calc_CalibSet_TcA},     {&ShortReopening, " 69", &Calc_CalibSet_TcB},
            {&ShortReopening, " 90", &Calc_CalibSet_Resistance},
        };
        for (const GroupStep& s : steps) {
            if (s.frames && !s.frames())
                return false;
            progress(QString::fromLatin1(s.progress));
            s.write();
            // The Calc_CalibSet_ routines return nothing, so a refused computation or failed write
            // is seen only as CommError set.
            if (CommError != 0)
                return false;
        }
        progress(QStringLiteral(" 92"));
        // The working configuration is written as D 52..143 and D 176..207, with no read-back,
        // unlike the other sequence.
        return Set_CalibBaseConfig() && Write_BlockB(52, 92) && Write_BlockB(176, 32);
    });
}

void Save_BasicCalib_Gen1B(const CalibProgress& progress)
{
    RunPasses([&] {
        if (!OpeningGroup())
            return false;
        Build_CalibConstBlock();
        if (CommError != 0)
            return false;
        progress(QStringLiteral(" 25"));
        // D 52..159 here against 52..143 in the rotary sequence; both also write D 176..207.
        if (!Set_CalibBaseConfig() || !WriteVerified(52, 108))
            return false;
        progress(QStringLiteral(" 75"));
        return WriteVerified(176, 32);
    });
}

FormViewCalibTime::FormViewCalibTime(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form_ViewCalibTime"));
    // Sizes are given in twips and converted by Twips.
    setFixedSize(Twips(4695), Twips(2250));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    Command3D1 = new QPushButton(this);
    Command3D1->setObjectName(QStringLiteral("Command3D1"));
    Command3D1->setGeometry(Twips(1050), Twips(360), Twips(2295), Twips(615));
    Command3D3 = new QPushButton(this);
    Command3D3->setObjectName(QStringLiteral("Command3D3"));
    Command3D3->setGeometry(Twips(1080), Twips(1365), Twips(2295), Twips(615));
    const auto panel = [this](const char* name, int x, int w) {
        auto* p = new QLabel(this);
        p->setObjectName(QString::fromLatin1(name));
        p->setTextFormat(Qt::PlainText);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Raised);
        p->setGeometry(Twips(x), Twips(840), Twips(w), Twips(495));
        return p;
    };
    Pnl_Rubrik = panel("Pnl_Rubrik", 360, 2535);
    Pnl_Time = panel("Pnl_Time", 3120, 1215);
    connect(Command3D1, &QPushButton::clicked, this, &FormViewCalibTime::Command3D1_Click);
    connect(Command3D3, &QPushButton::clicked, this, &FormViewCalibTime::Command3D3_Click);
    Form_Load();
}

void FormViewCalibTime::Form_Load()
{
    Place_AboveCentre(this, 500);
    if (SixtyHzRotary())
        Scale_MainsReadings(655.0 / 545.0);
    Command3D1->setText(LangCtrlText[114]);
    Command3D3->setText(LangCtrlText[1]);
    // The progress panels stay hidden until Save is pressed, when they take the buttons' place.
    Pnl_Rubrik->hide();
    Pnl_Time->hide();
}

void FormViewCalibTime::Command3D1_Click()
{
    Command3D1->hide();
    Command3D3->hide();
    Pnl_Rubrik->show();
    Pnl_Time->show();
    platform::SetBusy(true);
    Pnl_Rubrik->setText(QStringLiteral(" ") + LangCtrlText[112]);
    Pnl_Time->setText(QStringLiteral(" 0"));
    // Readings taken while the line was out of step with the requests are not saved: the run ends
    // with the communication error, as a failed step does.
    if (!Cal_ReadingsInStep()) {
        // Nothing is written to the transmitter; the abort makes the caller show its abort
        // message.
        CalAbort = -1;
        platform::SetBusy(false);
        form_main::SetMouseTo0();
        accept();
        return;
    }
    // The save builds CurConf for the connected model, whatever configuration was loaded before.
    CurConf.TransType = TransConf.TransType;
    const CalibProgress progress = [this](const QString& text) {
        Pnl_Time->setText(text);
        Pnl_Time->repaint();
    };
    if (TransTypeCode::IsBeforeGen2(TransConf.TransType)) {
        if (Ulvo_IsRotaryModel(TransConf.TransType))
            Save_BasicCalib_Gen1A(progress);
        else
            Save_BasicCalib_Gen1B(progress);
    } else if (TransConf.TransType <= 199) {
        // A type above 199 runs no save; CalMsgAnswer then keeps the value it had when the window
        // opened.
        Torn_WriteCalibration(progress);
    }
    // Success is shown only when the sequence left CalMsgAnswer at 0; anything else, including a
    // retry given up, shows the abort text.
    platform::MsgBox(CalMsgAnswer == 0 ? LangErr[79] : LangErr[66], platform::Exclamation);
    platform::SetBusy(false);
    form_main::SetMouseTo0();
    accept();
}

void FormViewCalibTime::Command3D3_Click()
{
    platform::SetBusy(false);
    form_main::SetMouseTo0();
    // Cancel writes nothing and reports the run as aborted.
    platform::MsgBox(LangErr[66], platform::Exclamation);
    accept();
}

void Show_ViewCalibTime(const QString& caption)
{
    FormViewCalibTime& w = Holder().Get();
    w.setWindowTitle(caption);
    w.exec();
    // Unloaded right after the modal loop, so each calibration gets a freshly built window.
    Holder().Unload();
}

bool ViewCalibTime_Loaded() { return Holder().Loaded(); }
FormViewCalibTime* ViewCalibTime_Window() { return Holder().Ptr(); }

void Reset_CalibSaveState() { Holder().Destroy(); }

} // namespace calvex
