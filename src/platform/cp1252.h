// Windows-1252, the single-byte character set of configuration files, language files and
// transmitter texts. Every conversion between those bytes and QString goes through here.
#pragma once

#include <QByteArray>
#include <QString>

namespace calvex::cp1252 {

QString Decode(const QByteArray& bytes);
QString Decode(const char* data, qsizetype len);
// Characters that Windows-1252 cannot represent become '?'.
QByteArray Encode(const QString& text);
char EncodeChar(QChar c);
QChar DecodeChar(unsigned char b);

} // namespace calvex::cp1252
