#pragma once
// The merge data reader: the one loaded merge data file of the program and
// its one current data record, shared by everybody who reads merge fields
// (the print loop walks the records, text objects take field values from the
// current one, the dialogs show the first record and the field names).
//
// A merge data file is a text file with one record per line; fields are
// separated by FieldSeparator outside double quotes. Every double quote
// switches quoting and is dropped. A line ending in a separator has no empty
// last field. A line of blanks only (or none) is no record: it would print an
// empty label. Lines are read whole, however long. A file that begins with a
// byte order mark is read as UTF-8 or UTF-16 by it; any other file line by
// line as UTF-8 when valid, else as code page 850.
//
// Only the main thread uses the reader.
#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace MergeData {

constexpr QChar FieldSeparator = u',';

// Loads the file Name unless it is the file already loaded (exact,
// case-sensitive comparison) and has kept its size and modification time,
// then goes back to the first record. A file that cannot be read raises
// EStreamError; the empty name counts as such a file once a file is loaded.
// Another file loaded before stays loaded with its current record; when the
// loaded file itself can no longer be read, it is forgotten, so that nothing
// of it is printed from memory.
void OpenDataFile(const QString &Name);
// Makes the first record the current one.
void FirstRecord();
// Moves to the next record; false, with no fields, past the last one.
bool NextRecord();
// True while there is a current record, false past the last one (and in a
// file without records).
bool HasRecord();
// The number of fields of the current record.
int32_t FieldCount();
// Field I of the current record without the characters up to a blank at its
// ends; the empty string when there is no field I.
QString GetField(int32_t I);

// Fills List with the field names: from the fields of the current record when
// FromData is set, else from Names, the names joined by ";" ("a;;c" is three
// names, the second empty; the empty text is no names).
void FillFieldNames(const QString &Names, QStringList &List, bool FromData);
// As FillFieldNames, after opening FileName when FromData is set, so that the
// names come from the file's first line. A dialog fills a combo box with
//     QStringList names;
//     MergeData::LoadFieldNames(MergeFileName, MergeFieldNames, names, MergeHeaderLine);
//     ComboBox1->addItems(names);
// List is cleared before the file is opened, also when that raises.
void LoadFieldNames(const QString &FileName, const QString &Names, QStringList &List, bool FromData);

// The name of the loaded file; empty before any file is loaded.
QString DataFileName();

} // namespace MergeData
