#pragma once
// One label of a document: fill colour, title, flags and its objects in
// drawing order (the last lies on top). The label owns the list, not the
// objects: whoever drops a label deletes its objects first.
#include <QList>
#include <QString>
#include <cstdint>

class TCtrlObject;

// Label flags.
constexpr uint32_t lfBackground = 1;     // this is the document's background label
constexpr uint32_t lfShowBackground = 2; // draw the background label underneath
constexpr uint32_t lfPrintFrame = 4;     // print the frame
constexpr uint32_t lfFilled = 8;         // fill with FILLCOLOR

class Tlabeldata
{
public:
    uint32_t FILLCOLOR = 0;
    QString TITLE;
    uint32_t FLAGS = 0;
    QList<TCtrlObject *> LAYOUT;

    bool CHECKFLAG(uint32_t flag) const { return (FLAGS & flag) != 0; }
    void SETFLAG(uint32_t flag, bool value) { FLAGS = value ? FLAGS | flag : FLAGS & ~flag; }
    // True when a text object of the label names a merge field.
    bool MERGES() const;
};
