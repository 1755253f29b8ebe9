#pragma once

#include "recognition/reviewedlines.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace quorvel {

class RecognitionJob;

/// The dialog "识别答题卡": a template and the scans of filled sheets (a folder or files) are
/// read by the recognition tool with progress and cancel; the fields with doubtful marks are
/// listed with the cut-outs of their boxes, and their texts can be kept or changed. "导入" closes
/// with OK; lines() then gives one line per read sheet for the answer or ballot import.
class TRecogniseForm : public QDialog
{
    Q_OBJECT

public:
    /// `toolPath` empty: the tool is looked for beside the program and on the search path.
    explicit TRecogniseForm(QWidget *parent = nullptr, const QString &toolPath = {});
    ~TRecogniseForm() override;

    void setTemplatePath(const QString &path);
    /// Ballot reading: every recognition item gives one character ("*" for several marks),
    /// so that each mark keeps its ballot position; the summary says how many items held
    /// several marks. Questionnaires read every marked value (the default).
    void setBallotReading(bool ballots) { m_ballots = ballots; }
    void setPictures(const QStringList &pictures);
    QStringList pictures() const { return m_pictures; }
    /// Starts reading (what "开始识别" does).
    void startReading();
    /// The read sheets' lines with the review's changes; none unless the reading went through.
    QStringList lines() const;

    RecognitionJob *job() const { return m_job; }
    QLineEdit *templateEdit() const { return m_template; }
    QCheckBox *twoSidedBox() const { return m_twoSided; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *importButton() const { return m_import; }
    QProgressBar *progressBar() const { return m_progress; }
    QTableWidget *reviewGrid() const { return m_grid; }
    QLabel *summaryLabel() const { return m_summary; }

    /// File choices and messages; tests replace them.
    std::function<QString()> chooseTemplate;
    std::function<QString()> chooseFolder;
    std::function<QStringList()> chooseFiles;
    std::function<void(const QString &)> inform;

protected:
    void reject() override;

private:
    void readingFinished(bool ok);
    void fillReview();
    void setDefaultColumnWidths();
    void reviewEdited(int row, int column);
    void updateButtons();

    QString m_toolPath;
    RecognitionJob *m_job;
    QStringList m_pictures;
    QList<ReviewField> m_fields;
    FieldChanges m_changes;
    QLineEdit *m_template;
    QLabel *m_pictureCount;
    QCheckBox *m_twoSided;
    QPushButton *m_start;
    QPushButton *m_cancel;
    QProgressBar *m_progress;
    QLabel *m_summary;
    QTableWidget *m_grid;
    QPushButton *m_import;
    bool m_filling = false;
    bool m_complete = false; // the last reading went through to its end
    bool m_ballots = false;
};

} // namespace quorvel
