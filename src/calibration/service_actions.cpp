/*
 * Provides the service panel's work without any windows. Files go to the configured service
 * folder, or else the saving folder, as Windows-1252 lines ending in CR LF. The constant fields
 * map text boxes to byte addresses and codecs: Service_FieldText shows a value from ReadImage, and
 * Service_StoreField puts an edited value into WriteImage only. Values pass through the shared
 * ValLong and ValWord, which the image accessors and reply decoders read or fill. Sending to the
 * transmitter, as Send_DisplayBlock does, is bracketed by the ":I" and ":J" access frames.
 */
#include "calibration/service_actions.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "curves/sensor_signal.h"
#include "gen2/encoders.h"
#include "link/codecs.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/memory_image.h"
#include "platform/cp1252.h"
#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <cmath>

namespace calvex {

namespace {

QLocale numberLocale()
{
    // The user's locale without group separators, so table numbers of a thousand or more carry no
    // separator.
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

} // namespace

// ---- files ----------------------------------------------------------------------------------

QString Service_Folder()
{
    // A missing or all-blank setting falls back to Save_Folder().
    const QString configured = Trim_Blanks(platform::services().settings->Get(
        EditionStrings.RegAppName, QLatin1String(kSettingsSection), QStringLiteral("ServiceDir"), QString()));
    QString folder = configured.isEmpty() ? Save_Folder() : configured;
    // The trailing slash lets Service_FilePath append a bare file name.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString Service_FilePath(const QString& name) { return Service_Folder() + name; }

QString Service_FileErrorText(const QString& path)
{
    return LangText[231] + QLatin1Char('\n') + QDir::toNativeSeparators(path);
}

bool Write_ServiceLines(const QString& path, const QStringList& lines, bool append)
{
    QFile f(path);
    const QIODevice::OpenMode mode = append ? (QIODevice::WriteOnly | QIODevice::Append)
                                            : (QIODevice::WriteOnly | QIODevice::Truncate);
    if (!f.open(mode))
        return false;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += cp1252::Encode(line) + "\r\n";
    // True only when every byte went out and the flush succeeded. An empty list still creates or
    // truncates the file and returns true.
    return f.write(bytes) == bytes.size() && f.flush();
}

QStringList Dump_FullLines()
{
    QStringList out;
    // 173 lines, addresses 0 through 172.
    for (int i = 0; i <= 172; ++i)
        out << QString::number(i) + QStringLiteral("    ") + QString::number(ReadImageAt(i));
    return out;
}

QStringList Dump_ConstLines()
{
    QStringList out;
    // 40 lines, the constant block 8 through 47.
    for (int i = 8; i <= 47; ++i)
        out << QStringLiteral("   ") + QString::number(i) + QStringLiteral("   ") + QString::number(ReadImageAt(i));
    return out;
}

// ---- the calibration-constant boxes ---------------------------------------------------------

const std::array<ServiceField, 15>& ServiceConstFields()
{
    using C = ServiceCodec;
    // A Long24 field takes three bytes (10, 13, 16, ...) and a Word16 field two (43, 45). The
    // addresses must not overlap.
    static const std::array<ServiceField, 15> fields{{
        {"Text4", "Res100Ohm4led", 10, C::Long24},
        {"Text5", "Res200Ohm4led", 13, C::Long24},
        {"Text6", "Res400Ohm4led", 16, C::Long24},
        {"Text7", "Res800Ohm4led", 25, C::Long24},
        {"Text8", "Res1600Ohm4led", 28, C::Long24},
        {"Text9", "Res3200Ohm4led", 31, C::Long24},
        {"Text10", "Volt70mV", 34, C::Long24},
        {"Text11", "CjcTemp", 37, C::Long24},
        {"Text12", "temp", 40, C::Float24},
        {"Text13", "DAC4mA", 43, C::Word16},
        {"Text14", "DAC20mA", 45, C::Word16},
        {"Text15", "Volt560mV", 749, C::Long24},
        {"Text19", "Volt 140mV", 743, C::Long24},
        {"Text20", "Volt 280mV", 746, C::Long24},
        {"Text21", "Volt 35mV", 740, C::Long24},
    }};
    return fields;
}

const std::array<ServiceField, 3>& ServiceCoefFields()
{
    static const std::array<ServiceField, 3> fields{{
        {"Text1", "c1 mV", 728, ServiceCodec::Float24},
        {"Text2", "c0 ohm", 731, ServiceCodec::Float24},
        {"Text3", "c1 ohm", 734, ServiceCodec::Float24},
    }};
    return fields;
}

QString Service_FieldText(const ServiceField& f)
{
    switch (f.codec) {
    // The image accessor leaves the value in ValLong, which is then formatted.
    case ServiceCodec::Long24: Get_Long24Image(f.addr); return QString::number(ValLong);
    case ServiceCodec::Word16: Get_Word16Image(f.addr); return QString::number(ValLong);
    case ServiceCodec::Float24: return SingleText(static_cast<float>(Get_FloatImage(f.addr)));
    }
    return QString();
}

bool Service_StoreField(const ServiceField& f, const QString& text)
{
    const std::optional<double> v = Parse_Number(text);
    if (!v)
        return false;
    if (f.codec == ServiceCodec::Float24) {
        const float x = static_cast<float>(*v);
        // A double too large for float becomes infinite (1e40, for example) and is refused.
        if (!std::isfinite(x))
            return false;
        Float2Bytes(x);
        Put_FloatImage(f.addr);
        return true;
    }
    // For example, 2.5 becomes 2 and 3.5 becomes 4; 65535.5 rounds to 65536 and fails the word
    // check.
    const double n = num::RoundHalfEven(*v); // as the old integer conversion did
    if (f.codec == ServiceCodec::Word16) {
        if (n < 0 || n > 65535)
            return false;
        ValWord = static_cast<std::int32_t>(n);
        Put_Word16Image(f.addr);
        return true;
    }
    // Covers both the signed and the unsigned reading of 24 bits.
    if (n < -8388608.0 || n > 16777215.0)
        return false;
    ValLong = static_cast<std::int32_t>(n);
    Put_Long24Image(f.addr);
    return true;
}

void Service_OpenAccess() { Send_FixedFrame(kFrameI); }
void Service_CloseAccess() { Send_FixedFrame(kFrameJ); }

// ---- single actions -------------------------------------------------------------------------

std::optional<std::array<std::uint8_t, 10>> Calc_DisplayBlock(float low, float high)
{
    // The configuration's encoder on the nominal output counts, the ends as they stand.
    constexpr float kNominalDac4 = 8215;
    // 8215 + 32860 = 41075.
    constexpr float kNominalDac20 = 8215 + 32860;
    const std::optional<DisplayScaling> d = Encode_DisplayScaling(low, high, 0.0f, kNominalDac4, kNominalDac20);
    if (!d)
        return std::nullopt;
    return d->Bytes();
}

void Send_DisplayBlock()
{
    const std::optional<std::array<std::uint8_t, 10>> block = Calc_DisplayBlock(0, 100);
    // When the range cannot be encoded, nothing is written or sent.
    if (!block)
        return;
    // Only 760..769 are filled. The 12-byte write also sends 770 and 771 with whatever WriteImage
    // already holds.
    for (int k = 0; k < 10; ++k)
        WriteImage[static_cast<std::size_t>(760 + k)] = (*block)[static_cast<std::size_t>(k)];
    Service_OpenAccess();
    Write_BlockB(760, 12);
    Service_CloseAccess();
}

std::int32_t Service_SingleMeasurement()
{
    AddrField = QStringLiteral("0000");
    DataField = QStringLiteral("35650060");
    Assemble_Frame('a');
    SendFrameLong();
    Get_ReplyLong24();
    return ValLong;
}

std::int32_t Service_ReadLive24(int addr)
{
    Put_AddrHex(addr);
    DataField = QStringLiteral("00000000");
    Assemble_Frame('C');
    SendFrame();
    Get_ReplyLong24();
    return ValLong;
}

QString Service_LogNumber(std::int32_t value)
{
    return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value) + QLatin1Char(' ');
}

QStringList Pt100_TableLines()
{
    // The configuration and scale setting are restored after the loop, so the table leaves no
    // trace.
    const TransConfRecord keptConf = CurConf;
    const std::int16_t keptStandard = AppSettings.TemperatureStandard;
    AppSettings.TemperatureStandard = 1;
    const QLocale loc = numberLocale();
    QStringList out{QStringLiteral("DegC\tPt100")};
    // A default configuration, with only the input type switched between the two calls, so no
    // field of the user's configuration affects the values.
    CurConf = TransConfRecord{};
    for (int i = 0; i <= 500; ++i) {
        // t runs from 0 to 50 degC in steps of 0.1. The first column prints i itself, so i = 25
        // shows "25.00" for 2.5 degC.
        const float t = static_cast<float>(i) / 10.0f;
        CurConf.InpType = InpTypeCode::Pt100;
        const double r = Calc_SensorSignal(t, false);
        CurConf.InpType = InpTypeCode::TcT;
        const double mv = Calc_SensorSignal(t, false);
        out << loc.toString(double(i), 'f', 2) + QLatin1Char('\t') + loc.toString(r, 'f', 2) + QLatin1Char('\t') +
                   loc.toString(mv, 'f', 2);
    }
    CurConf = keptConf;
    AppSettings.TemperatureStandard = keptStandard;
    return out;
}

} // namespace calvex
