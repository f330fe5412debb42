// The rows of the read-only configuration view, computed from TransConf, the settings and the
// language texts: each row's caption, value and whether it is shown. The window only places them.
#pragma once

#include <QString>
#include <map>

namespace calvex {

struct ViewConfigRow {
    QString caption;
    QString value;
    bool visible = true;
};

// Rows by the name of their caption panel: Pnl_Tra, Pnl_Rot, Pnl_Inp, Pnl_InpMin, Pnl_AdjMin,
// Pnl_InpMax, Pnl_AdjMax, Pnl_Con, Pnl_ExtRefTemp, Pnl_Eng, Pnl_EngMin, Pnl_EngMax, Pnl_Out,
// Pnl_OutMin, Pnl_OutMax, Pnl_Lin, Pnl_Fil, Pnl_Sen, Pnl_Iso, Pnl_Res, Pnl_Tag, Pnl_TraText,
// Pnl_LowLimit, Pnl_HighLimit.
using ViewConfigRows = std::map<QString, ViewConfigRow>;

// Fills every row from TransConf; sets InpUnitStr, EngUnitStr and the unit model on the way.
ViewConfigRows Build_ViewConfigRows();

// The ModelList entry that names a model code in this view (3 and codes without a row: 3).
int ViewConfig_ModelEntry(int modelCode);
// The name of an input type in this view; input codes without a name of their own take the
// editor's input-list name.
QString ViewConfig_InputName(int inpType);

} // namespace calvex
