#ifndef PANELSMITH_TESTS_FIXTURES_H
#define PANELSMITH_TESTS_FIXTURES_H

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Writes `content` to `name` inside `folder` and returns the file's path.
inline QString writeFixture(const QString &folder, const QString &name, const QByteArray &content)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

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
