// The free text of a second-generation transmitter: 128 characters at D 384..511, one byte each
// (Windows-1252), sent and read in eight blocks of 16 bytes.
#pragma once

namespace calvex {

// Writes CurConf.TransText into WriteImage 384..511 and sends the eight blocks, updating the
// progress window; the first failed block closes the window and ends the text (CommError -1).
void Torn_WriteText();

// Waits 100 ms, sends ":G" and ":I", reads the eight blocks (stopping at the first failure,
// which closes the progress window), then ":H". CurConf.TransText receives the text only after a
// clean read; a failure leaves it as it was and CommError -1, also when ":H" went through.
void Torn_ReadText();

} // namespace calvex
