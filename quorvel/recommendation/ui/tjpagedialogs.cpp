/*
 * Builds two small modal range dialogs for ballot pages, one for copy and one for delete. They
 * share two helpers: ballotBox makes a spin box limited to 1..kMaxBallots, and run adds 确定/取消,
 * lays out the row and executes the dialog. Each asker returns the chosen first and last ballot
 * only when the dialog is accepted, and nullopt otherwise.
 */
#include "tjpagedialogs.h"

#include "recommendation/ballot.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// The range is set before the value, so a preset outside 1..kMaxBallots is clamped. Example: a
// preset of 0 shows 1.
QSpinBox *ballotBox(QWidget *parent, int value)
{
    auto *box = new QSpinBox(parent);
    box->setRange(1, kMaxBallots);
    box->setValue(value);
    return box;
}

// Returns true only for 确定; the dialog's layout takes ownership of the row.
bool run(QDialog &dialog, QHBoxLayout *row)
{
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(row);
    layout->addWidget(buttons);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

std::optional<std::pair<int, int>> askCopyPages(QWidget *parent, int preset)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(u"复制页"_s);
    auto *count = new QSpinBox(&dialog);
    count->setRange(1, kMaxBallots);
    // The count is not returned; it only serves to move the last ballot.
    count->setValue(1);
    QSpinBox *first = ballotBox(&dialog, preset);
    QSpinBox *last = ballotBox(&dialog, preset);
    QObject::connect(count, &QSpinBox::editingFinished, &dialog,
                     [=] { last->setValue(std::min(first->value() + count->value() - 1, kMaxBallots)); });
    QObject::connect(last, &QSpinBox::editingFinished, &dialog,
                     [=] { count->setValue(std::max(last->value() - first->value() + 1, 1)); });
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"当前页复制"_s, &dialog));
    row->addWidget(count);
    row->addWidget(new QLabel(u"份"_s, &dialog));
    row->addWidget(new QLabel(u"从"_s, &dialog));
    row->addWidget(first);
    row->addWidget(new QLabel(u"到"_s, &dialog));
    row->addWidget(last);
    if (!run(dialog, row))
        return std::nullopt;
    return std::pair{first->value(), last->value()};
}

std::optional<std::pair<int, int>> askDeletePages(QWidget *parent, int current)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(u"删除页"_s);
    QSpinBox *first = ballotBox(&dialog, current);
    QSpinBox *last = ballotBox(&dialog, current);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"确认删除从"_s, &dialog));
    row->addWidget(first);
    row->addWidget(new QLabel(u"到"_s, &dialog));
    row->addWidget(last);
    if (!run(dialog, row))
        return std::nullopt;
    return std::pair{first->value(), last->value()};
}

} // namespace quorvel
