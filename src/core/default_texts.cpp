/*
 * Fills the program's text tables with built-in default texts and resets the language menu marks.
 * Each table gets its listed texts and then has its listed index ranges cleared. Before it is
 * stored, every text passes through Expand, which replaces {Name} placeholders with the current
 * edition strings. Menu captions and language marks are sent only when a menu text sink exists.
 */
#include "core/default_texts.h"

#include "core/lang_tables.h"
#include "core/language.h"
#include "core/shared_state.h"

namespace calvex {
namespace deftext {

namespace {

// The edition strings a default text may name in braces.
struct EditionField {
    const char16_t* name;
    QString EditionStringsRec::*member;
};
// Names are matched exactly and case-sensitively against these entries.
const EditionField kEditionFields[] = {
    {u"ProductName", &EditionStringsRec::ProductName}, {u"FamilyName", &EditionStringsRec::FamilyName},
    {u"AppVersion", &EditionStringsRec::AppVersion},   {u"FirmName", &EditionStringsRec::FirmName},
    {u"ConfExt", &EditionStringsRec::ConfExt},         {u"DiagFeatureName", &EditionStringsRec::DiagFeatureName},
};

QString editionField(QStringView name)
{
    const EditionStringsRec& e = EditionStrings;
    for (const EditionField& f : kEditionFields) {
        if (name == QStringView(f.name))
            return e.*f.member;
    }
    // "Model:k" selects ModelList entry k; for example, "Model:2" gives ModelList[2].Name. A
    // non-number or an index out of range gives an empty text.
    if (name.startsWith(u"Model:")) {
        bool ok = false;
        const int k = name.mid(6).toInt(&ok);
        if (ok && k >= 0 && k < kModelListSize)
            return e.ModelList[static_cast<std::size_t>(k)].Name;
    }
    return QString(); // an unknown name stands for nothing
}

template <std::size_t N>
void applyDefaults(TextTable<N>& table, const TableDefaults& d)
{
    // Listed texts are set first and ranges are cleared afterwards, so a range that covers a
    // listed index empties it. Ranges include both ends.
    for (const Entry& e : d.listed)
        table[static_cast<std::size_t>(e.index)] = Expand(e.text);
    for (const Range& r : d.emptied) {
        for (int i = r.first; i <= r.last; ++i)
            table[static_cast<std::size_t>(i)].clear();
    }
}

} // namespace

QString Expand(const char* text)
{
    const QString t = QString::fromUtf8(text);
    QString out;
    out.reserve(t.size());
    qsizetype pos = 0;
    while (pos < t.size()) {
        const qsizetype open = t.indexOf(QLatin1Char('{'), pos);
        // The closing brace is searched from the opening one. An opening brace with no closing
        // brace after it is copied literally, together with the rest of the text.
        const qsizetype close = open < 0 ? -1 : t.indexOf(QLatin1Char('}'), open);
        if (open < 0 || close < 0) {
            out += QStringView(t).mid(pos);
            break;
        }
        out += QStringView(t).mid(pos, open - pos);
        // For example, "v{AppVersion}" becomes "v" followed by AppVersion. In "{a{b}" the name is
        // "a{b", which is unknown and so expands to nothing.
        out += editionField(QStringView(t).mid(open + 1, close - open - 1));
        pos = close + 1;
    }
    return out;
}

} // namespace deftext

void Set_DefaultTexts()
{
    using namespace deftext;
    applyDefaults(LangMisc, kLangMisc);
    applyDefaults(LangFieldCal, kLangFieldCal);
    applyDefaults(LangVoltCal, kLangVoltCal);
    applyDefaults(LangVoltOut, kLangVoltOut);
    // LangLinErrF is a single string, so if several entries are listed the last one wins.
    for (const Entry& e : kLangLinErrF.listed)
        LangLinErrF = Expand(e.text);
    applyDefaults(LangSensorErr, kLangSensorErr);
    applyDefaults(LangLinErr, kLangLinErr);
    applyDefaults(LangCaption, kLangCaption);
    applyDefaults(LangMsg, kLangMsg);
    if (MenuTextSink* sink = Menu_TextSink()) {
        for (const MenuDefault& m : kMenuTexts)
            sink->SetMenuCaption(QString::fromLatin1(m.item), Expand(m.caption));
    }
    applyDefaults(LangCtrlText, kLangCtrlText);
    applyDefaults(LangErr, kLangErr);
    applyDefaults(LangPrint, kLangPrint);
    applyDefaults(LangText, kLangText);
    applyDefaults(LangErrCorr, kLangErrCorr);
    applyDefaults(LangCalZero, kLangCalZero);

    if (MenuTextSink* sink = Menu_TextSink()) {
        // Every other language is unchecked and then index 0 is checked, so exactly one language
        // carries the mark.
        for (int i = 1; i < kLanguageMenuItems; ++i)
            sink->SetLanguageChecked(i, false);
        sink->SetLanguageChecked(0, true);
    }
}

} // namespace calvex
