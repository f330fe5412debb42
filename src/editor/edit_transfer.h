// Read from and transfer to the transmitter: the two questions that guard them, the check that a
// transmitter of the family is on the line, and the editor's Read and Transfer buttons.
#pragma once

namespace calvex {

class EditorFields;

// "Configuration in 'Edit Configuration Window' will be changed ..." (Yes/No); true for Yes.
bool Ask_ReadFromTrans();
// "Configuration in connected transmitter will be changed ..." (Yes/No); true for Yes. Asked
// before every write of the edited configuration into the transmitter.
bool Ask_WriteToTrans();

// Makes sure a transmitter of the family answers on the interface and identifies it. An empty
// or "NONE" device text restarts the interface and waits 2 s once; any other text that does not
// name the family, or no answer after the restart, leaves CommError -1 without identifying.
void Check_Device();

// Read from transmitter: the connected transmitter's configuration into TransConf and, when the
// read went through, into CurConf (which keeps its file name and date); the editor filled again.
void Cmd_ReadTrans_Click(EditorFields& f);
// Transfer to transmitter: validates the editor into CurConf, checks the transmitter on the line
// and writes CurConf by its generation, once more after a communication failure; TransConf
// follows only a write that went through.
void Cmd_Trans_Click(EditorFields& f);

} // namespace calvex
