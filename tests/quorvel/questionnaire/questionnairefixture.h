#pragma once

#include "questionnaire/questionnaire.h"
#include "testdatabase.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quorvel::test {

/// A scratch database with the program's schema and a folder for answer files.
class QuestionnaireDatabase
{
public:
    explicit QuestionnaireDatabase(DbEngine engine);
    Database &db() { return m_scratch.db(); }
    const ScratchDatabase &scratch() const { return m_scratch; }

    /// Stores a questionnaire whose questions have the given option counts and allowed choices
    /// (titles "1", "2", …) through the wizard's save; returns its id.
    int addQuestionnaire(const QList<int> &optionCounts, int cansel = 1, const QString &name = QStringLiteral("问卷"));

    /// Writes a text file (UTF-8 unless bytes are given) and returns its path.
    QString writeText(const QString &name, const QString &text);
    QString writeBytes(const QString &name, const QByteArray &bytes);
    /// Writes an .xlsx file whose rows hold the given cells (row 1 first) and returns its path.
    QString writeSheet(const QString &name, const QList<QStringList> &rows);

private:
    ScratchDatabase m_scratch;
    QTemporaryDir m_files;
};

/// Question ids of a questionnaire in order.
QList<int> itemIds(const Database &db, int wjid);
/// Stored answers as "ord:question number:tts:dw" in key order, question numbers from 1.
QStringList storedAnswers(const Database &db, int wjid);

} // namespace quorvel::test
