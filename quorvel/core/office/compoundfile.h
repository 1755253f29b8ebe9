#pragma once

#include <QByteArray>
#include <QString>

// Read-only access to the streams at the top of a compound document (the
// container of legacy .xls files), through libgsf. Streams are read whole,
// within a size limit; nothing is extracted to disk. Closed by the destructor.
class CompoundFile
{
public:
    CompoundFile() = default;
    ~CompoundFile();
    CompoundFile(const CompoundFile &) = delete;
    CompoundFile &operator=(const CompoundFile &) = delete;

    // Opens the container; false with errorString() when it cannot be read.
    bool open(const QString &path);
    bool openData(const QByteArray &data);
    void close();

    // Whether a top-level stream of this name exists (names compare without case).
    bool hasStream(const QString &name) const;

    // The whole top-level stream `name`; false when it is missing, larger than
    // maxBytes or cannot be read.
    bool readStream(const QString &name, QByteArray *data, qint64 maxBytes);

    QString errorString() const { return m_error; }

private:
    bool openInput(void *input);
    void *findStream(const QString &name) const;

    void *m_container = nullptr; // GsfInfile
    QByteArray m_data;           // keeps an in-memory container alive
    QString m_error;
    qint64 m_containerBytes = 0;
};
