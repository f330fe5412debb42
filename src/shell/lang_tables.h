// The language text tables. Every user-visible text is taken from them by table and fixed
// index; the English defaults are set first and a language file may replace them.
#pragma once

#include <QString>
#include <array>
#include <cstddef>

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

} // namespace calvex
