// The language text tables. Every user-visible text is taken from them by table and fixed
// index; the English defaults are set first and a language file may replace them.
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

namespace calvex {

// A table of texts with a fixed capacity. Reading an index outside it gives an empty text
// instead of running off the end; writing outside it is ignored.
template <std::size_t N>
class TextTable {
public:
    const QString& operator[](std::size_t i) const { return i < N ? texts_[i] : empty(); }
    QString& operator[](std::size_t i) { return i < N ? texts_[i] : scratch(); }
    const QString& at(int i) const { return i >= 0 ? (*this)[static_cast<std::size_t>(i)] : empty(); }
    static constexpr std::size_t size() { return N; }
    void clear()
    {
        for (QString& t : texts_)
            t.clear();
    }

private:
    static const QString& empty()
    {
        static const QString e;
        return e;
    }
    static QString& scratch()
    {
        static QString s;
        s.clear();
        return s;
    }
    std::array<QString, N> texts_;
};

extern TextTable<11> LangMisc;
extern TextTable<12> LangFieldCal;
extern TextTable<9> LangVoltCal;
extern TextTable<20> LangVoltOut;
extern QString LangLinErrF;
extern TextTable<2> LangSensorErr;
extern TextTable<4> LangLinErr;
extern TextTable<20> LangCaption;
extern TextTable<53> LangMsg;
extern TextTable<131> LangCtrlText;
extern TextTable<118> LangErr;
extern TextTable<30> LangPrint;
extern TextTable<251> LangText;
extern TextTable<21> LangErrCorr;
extern TextTable<21> LangCalZero;

// Empties every table.
void Clear_LangTables();

// Display names of the languages, read from the language index: 51 texts of 15 characters
// (longer names cut, shorter ones blank-padded; readers trim them). LangNames[i] names
// language number i; LangNameCount of them were read (0..50).
constexpr int kLangNameWidth = 15;
extern TextTable<51> LangNames;
extern std::int16_t LangNameCount;
// Stores a name cut or blank-padded to kLangNameWidth; an index outside the table is ignored.
void Set_LangName(int i, const QString& name);

// Month names of the current language, MonthName[1..12] (index 0 holds no month).
extern TextTable<13> MonthName;

// Puts the language names, their count and the month names back to their start-of-run state.
void Clear_LangNames();

} // namespace calvex
