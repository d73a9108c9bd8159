#ifndef PANELSMITH_TESTS_FIXTURES_H
#define PANELSMITH_TESTS_FIXTURES_H

// The layouts below are written to disk with the shared file helpers.
#include "testfiles.h"

#include <QByteArray>

// A layout of `count` frames of type "rect", stacked as full-width rows.
inline QByteArray rowsLayout(int count, const QByteArray &extra = QByteArray())
{
    QByteArray frames;
    for (int i = 0; i < count; ++i) {
        if (i)
            frames += ',';
        frames += QByteArray("{\"type\":\"rect\",\"data\":{\"x\":0,\"y\":") + QByteArray::number(double(i) / count)
                + ",\"width\":1.0,\"height\":" + QByteArray::number(1.0 / count) + "}}";
    }
    return "{\"layout\":[" + frames + "]" + extra + "}";
}

#endif
