#include "shell/settings_dialog.h"

#include "link/link_setup.h"
#include "dialogs/window_holder.h"

#include "platform/platform.h"
#include "platform/serial_port.h"
#include "platform/usb_adapter.h"
#include "shell/commands.h"
#include "dialogs/dialog_parts.h"
#include "editor/editor_fields.h"
#include "editor/form_editconf.h"
#include "core/file_commands.h"
#include "core/lang_tables.h"
#include "core/language.h"
#include "shell/main_window.h"
#include "core/settings.h"
#include "core/settings_actions.h"
#include "core/shared_state.h"
#include "shell/startup.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace calvex {

namespace {

constexpr int kWidthTwips = 5475;
constexpr int kHeightTwips = 5200;
constexpr int kFrameWidthTwips = 2535;
constexpr int kFrameHeightTwips = 900;
constexpr int kAboveCentreTwips = 500;
constexpr int kHighestPort = 15;

QGroupBox* frame(QWidget* parent, const char* name)
{
    auto* g = new QGroupBox(parent);
    g->setObjectName(QLatin1String(name));
    g->setMinimumSize(Twips(kFrameWidthTwips), Twips(kFrameHeightTwips));
    return g;
}

QRadioButton* option(QGroupBox* box, const char* name, const QString& caption)
{
    auto* r = new QRadioButton(caption, box);
    r->setObjectName(QLatin1String(name));
    return r;
}

void pair(QGroupBox* box, QWidget* a, QWidget* b)
{
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(6, 2, 6, 4);
    l->addWidget(a);
    if (b)
        l->addWidget(b);
    l->addStretch(1);
}

// The text of the no-port entry: the caption of the "None" serial-port menu item without a
// leading "&".
QString noPortText()
{
    QString t = Menu_Caption(Mnu::mnuOptSerNon);
    if (t.startsWith(QLatin1Char('&')))
        t.remove(0, 1);
    return t;
}

// The port number of a typed device path: the number whose device it is; otherwise the path
// becomes the device of a number that is free for it: the first that has no device, else the
// first whose device did not open when the list was filled (a port that works keeps its
// device), else the last. 0 when it is no absolute path or cannot be stored.
int portOfDevice(const QString& typed, const QComboBox& offered)
{
    const QString path = typed.trimmed();
    if (!path.startsWith(QLatin1Char('/')))
        return 0;
    const QString clean = QDir::cleanPath(path);
    for (int n = 1; n <= kHighestPort; ++n) {
        const QString dev = platform::SerialDeviceOfPort(n);
        if (!dev.isEmpty() && QDir::cleanPath(dev) == clean)
            return n;
    }
    int n = 0;
    for (int k = 1; k <= kHighestPort && n == 0; ++k) {
        if (platform::SerialDeviceOfPort(k).isEmpty())
            n = k;
    }
    for (int k = 1; k <= kHighestPort && n == 0; ++k) {
        if (offered.findData(k) < 0)
            n = k;
    }
    if (n == 0)
        n = kHighestPort;
    return Save_ComPortDevice(n, clean) ? n : 0;
}

} // namespace

FormMisc::FormMisc(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_Misc"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 6);
    outer->setSpacing(4);
    const OkCancelButtons buttons = Add_OkCancelBar(this, outer, "Cmd_OK", "Cmd_Cancel", 0);
    Cmd_OK = buttons.ok;
    Cmd_Cancel = buttons.cancel;

    Frm_Language = frame(this, "Frm_Language");
    Cmb_Lang = new QComboBox(Frm_Language);
    Cmb_Lang->setObjectName(QStringLiteral("Cmb_Lang"));
    Cmb_Lang->setMinimumWidth(Twips(2000));
    pair(Frm_Language, Cmb_Lang, nullptr);

    Frm_TempUnit = frame(this, "Frm_TempUnit");
    Opt_C = option(Frm_TempUnit, "Opt_C", QStringLiteral("\u00B0C"));
    Opt_F = option(Frm_TempUnit, "Opt_F", QStringLiteral("\u00B0F"));
    pair(Frm_TempUnit, Opt_C, Opt_F);

    Frm_SerialPort = frame(this, "Frm_SerialPort");
    ComboComPort = new QComboBox(Frm_SerialPort);
    ComboComPort->setObjectName(QStringLiteral("ComboComPort"));
    ComboComPort->setEditable(true);
    ComboComPort->setInsertPolicy(QComboBox::NoInsert);
    ComboComPort->setMinimumWidth(Twips(2000));
    pair(Frm_SerialPort, ComboComPort, nullptr);

    Frm_PowerFreq = frame(this, "Frm_PowerFreq");
    Opt_50 = option(Frm_PowerFreq, "Opt_50", QStringLiteral("50 Hz"));
    Opt_60 = option(Frm_PowerFreq, "Opt_60", QStringLiteral("60 Hz"));
    pair(Frm_PowerFreq, Opt_50, Opt_60);

    Frm_TempStandard = frame(this, "Frm_TempStandard");
    Opt_ITS90 = option(Frm_TempStandard, "Opt_ITS90", QStringLiteral("ITS 90"));
    Opt_ITPS68 = option(Frm_TempStandard, "Opt_ITPS68", QStringLiteral("IPTS 68"));
    pair(Frm_TempStandard, Opt_ITS90, Opt_ITPS68);

    Frm_DimensionUnit = frame(this, "Frm_DimensionUnit");
    Opt_Metric = option(Frm_DimensionUnit, "Opt_Metric", QString());
    Opt_Inch = option(Frm_DimensionUnit, "Opt_Inch", QString());
    pair(Frm_DimensionUnit, Opt_Metric, Opt_Inch);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(Twips(120), 0, Twips(120), 0);
    grid->setHorizontalSpacing(Twips(120));
    grid->setVerticalSpacing(Twips(60));
    grid->addWidget(Frm_Language, 0, 0);
    grid->addWidget(Frm_TempUnit, 0, 1);
    grid->addWidget(Frm_SerialPort, 1, 0);
    grid->addWidget(Frm_PowerFreq, 1, 1);
    grid->addWidget(Frm_TempStandard, 2, 0);
    grid->addWidget(Frm_DimensionUnit, 2, 1);

    Frm_DefaultDirectory = new QGroupBox(this);
    Frm_DefaultDirectory->setObjectName(QStringLiteral("Frm_DefaultDirectory"));
    txt_DefaultSaveDir = new QLineEdit(Frm_DefaultDirectory);
    txt_DefaultSaveDir->setObjectName(QStringLiteral("txt_DefaultSaveDir"));
    txt_DefaultSaveDir->setReadOnly(true);
    Cmd_ChangeDir = new QToolButton(Frm_DefaultDirectory);
    Cmd_ChangeDir->setObjectName(QStringLiteral("Cmd_ChangeDir"));
    Cmd_ChangeDir->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    auto* dirRow = new QHBoxLayout(Frm_DefaultDirectory);
    dirRow->setContentsMargins(6, 2, 6, 4);
    dirRow->addWidget(txt_DefaultSaveDir, 1);
    dirRow->addWidget(Cmd_ChangeDir);
    grid->addWidget(Frm_DefaultDirectory, 3, 0, 1, 2);
    outer->addLayout(grid);
    outer->addStretch(1);

    // Tab goes through the frames row by row, then the buttons.
    QWidget* order[] = {Cmb_Lang,  Opt_C,      Opt_F,      ComboComPort, Opt_50,
                        Opt_60,    Opt_ITS90,  Opt_ITPS68, Opt_Metric,   Opt_Inch,
                        txt_DefaultSaveDir, Cmd_ChangeDir, Cmd_OK,       Cmd_Cancel};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    Cmb_Lang->setFocus();

    connect(Cmd_OK, &QToolButton::clicked, this, &FormMisc::Cmd_OK_Click);
    connect(Cmd_Cancel, &QToolButton::clicked, this, &FormMisc::Cmd_Cancel_Click);
    connect(Cmd_ChangeDir, &QToolButton::clicked, this, &FormMisc::Cmd_ChangeDir_Click);

    Form_Load();
}

void FormMisc::Form_Load()
{
    setFixedSize(Twips(kWidthTwips), Twips(kHeightTwips));
    Place_AboveCentre(this, kAboveCentreTwips);

    setWindowTitle(LangText[11]);
    Frm_Language->setTitle(LangText[136]);
    Frm_SerialPort->setTitle(LangText[137]);
    Frm_TempUnit->setTitle(LangText[139]);
    Frm_PowerFreq->setTitle(LangText[140]);
    Frm_TempStandard->setTitle(LangText[92]);
    Frm_DimensionUnit->setTitle(LangText[93]);
    Opt_Metric->setText(LangText[94]);
    Opt_Inch->setText(LangText[95]);
    Frm_DefaultDirectory->setTitle(LangText[213]);
    Cmd_OK->setToolTip(Plain_ToolTip(LangCtrlText[68]));
    Cmd_Cancel->setToolTip(Plain_ToolTip(LangText[15]));
    Cmd_ChangeDir->setToolTip(Plain_ToolTip(LangText[213]));

    // The folder as the settings store holds it, read afresh; none stored: the user's documents.
    const QString stored = Trim_Blanks(platform::services().settings->Get(
        EditionStrings.RegAppName, QLatin1String(kSettingsSection), QStringLiteral("SaveDir"), QString()));
    txt_DefaultSaveDir->setText(stored.isEmpty() ? Default_SaveFolder() : stored);

    (IsDegF() ? Opt_F : Opt_C)->setChecked(true);
    (AppSettings.FiftyHz == 1 ? Opt_50 : Opt_60)->setChecked(true);
    (AppSettings.TemperatureStandard == 1 ? Opt_ITS90 : Opt_ITPS68)->setChecked(true);

    FillComPortList();

    Cmb_Lang->clear();
    for (int i = 0; i < LangNameCount; ++i)
        Cmb_Lang->addItem(LangNames.at(i).trimmed());
    Cmb_Lang->setCurrentIndex(AppSettings.Language >= 0 && AppSettings.Language < Cmb_Lang->count()
                                  ? AppSettings.Language
                                  : -1);

    (AppSettings.Metric == -1 ? Opt_Metric : Opt_Inch)->setChecked(true);
}

void FormMisc::FillComPortList()
{
    platform::UsbAdapter& usb = platform::usbAdapter();
    if (usb.Connected()) {
        // The interface's port is the only choice; the serial port is not touched.
        ComboComPort->clear();
        ComboComPort->addItem(usb.PortName(), 0);
        ComboComPort->setCurrentIndex(0);
        return;
    }
    const QString none = noPortText();
    ComboComPort->clear();
    platform::SerialPort& port = platform::serialPort();
    if (port.IsOpen())
        port.Close();
    for (int i = 1; i <= kHighestPort; ++i) {
        // A port that does not open (missing or in use) is simply not offered.
        if (!platform::OpenComPort(i).ok())
            continue;
        port.Close();
        ComboComPort->addItem(QStringLiteral("COM") + QString::number(i), i);
    }
    ComboComPort->insertItem(0, none, 0);
    ComboComPort->setCurrentIndex(0);
    if (AppSettings.ComPort >= 0) {
        for (int k = 0; k < ComboComPort->count(); ++k) {
            if (ComboComPort->itemData(k).toInt() == AppSettings.ComPort) {
                ComboComPort->setCurrentIndex(k);
                break;
            }
        }
    }
}

bool FormMisc::ApplyComPort()
{
    if (platform::usbAdapter().Connected())
        return true;
    const int index = ComboComPort->currentIndex();
    const QString typed = ComboComPort->currentText();
    int chosen = 0;
    if (index > 0 && typed == ComboComPort->itemText(index)) {
        chosen = ComboComPort->itemData(index).toInt();
    } else if (index < 0 || typed != ComboComPort->itemText(index)) {
        // Typed text: an entry's own text, or the device path of a port.
        const int k = ComboComPort->findText(typed.trimmed());
        if (k > 0)
            chosen = ComboComPort->itemData(k).toInt();
        else if (k < 0)
            chosen = portOfDevice(typed, *ComboComPort);
    }
    // A refused port is reported there and leaves "none" chosen; the caller saves.
    return Select_SerialPort(PortChoice{chosen, LangErr[84], true, false});
}

void FormMisc::Cmd_OK_Click()
{
    AppSettings.SaveDir = txt_DefaultSaveDir->text();
    AppSettings.FirstTime = false;

    Apply_TemperatureUnit(Opt_C->isChecked(), false);
    bool saved = Save_Settings();
    // The default configuration is read again; edits not saved to a file are offered for
    // saving first.
    // Edits the user wanted saved but that were not are kept rather than replaced by the default.
    if (Offer_SaveChangedConf())
        Load_DefaultConf();
    // An editor left open (the first start opens this dialog over it) shows the configuration
    // just loaded, in the unit now chosen: its boxes are read back in that unit.
    if (EditorFields* fields = EditConf_Fields())
        Fill_EditConfKeepingSaved(*fields);

    Apply_MainsFrequency(Opt_50->isChecked(), false);
    AppSettings.TemperatureStandard = Opt_ITS90->isChecked() ? 1 : 0;

    const bool portOpened = ApplyComPort();
    if (portOpened)
        AppSettings.Metric = Opt_Metric->isChecked() ? -1 : 0;
    // Written at once: the language load below saves nothing when it rejects the file.
    saved = Save_Settings() && saved;
    Tell_IfSettingsNotSaved(saved);
    if (!portOpened)
        return; // the dialog stays open

    // Without a language list the current language stays.
    const int lang = Cmb_Lang->currentIndex();
    Load_Language(static_cast<std::int16_t>(lang >= 0 ? lang : AppSettings.Language));
    Set_ToolTips();
    Set_MainCaptions();
    Init_Edition();
    accept();
}

void FormMisc::Cmd_Cancel_Click() { reject(); }

void FormMisc::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    if (auto* button = qobject_cast<QToolButton*>(focusWidget()))
        button->click();
    else
        Cmd_OK->click();
}

void FormMisc::Cmd_ChangeDir_Click()
{
    QString start = Save_Folder();
    if (!QFileInfo(start).isDir()) {
        start = Default_SaveFolder();
        while (start.size() > 1 && (start.endsWith(QLatin1Char('/')) || start.endsWith(QLatin1Char('\\'))))
            start.chop(1);
    }
    const std::optional<QString> chosen = platform::services().files->ChooseDirectory(LangText[213], start);
    if (chosen)
        txt_DefaultSaveDir->setText(*chosen);
}

namespace {
WindowHolder<FormMisc> g_misc;
} // namespace

void Show_SettingsDialog()
{
    g_misc.Get().exec();
    g_misc.Unload();
}

bool form_Misc_Loaded() { return g_misc.Loaded(); }

void Reset_SettingsDialog() { g_misc.Destroy(); }

} // namespace calvex
