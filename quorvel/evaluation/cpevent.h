#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quorvel {

class Database;
struct CpbRecord;

/// One evaluation event, a row of `tb_cp`.
struct CpEvent
{
    int id = 0; // 0 until first saved
    QString cpmc;
    QDate khDate; // invalid when not known
    QString cplb;
    QString khz;
    QString khzz;
    QString dw;
    int dwid = 0;
    int cpbId = 0;
    int khmethod = 0;
    int khID = 0;
    int tbrlbs = 0;
    int OutP = 0;
    int RevP = 0;
    int validP = 0;
    int UnValidP = 0;
    std::array<QString, 4> tbrlb;
    std::array<double, 4> qz{}; // the form's proportions, decimals kept
};

/// One evaluatee of an event, a row of `tb_cpdx` (or a row of the window's list not saved yet).
struct Evaluatee
{
    int id = 0; // tb_cpdx.id; 0 for a row not stored yet
    QString name;
    int cid = 0; // the cadre's key when taken from the cadre library, else 0
    int pageNo = 0;

    bool operator==(const Evaluatee &) const = default;
};

/// The event of that id, or nothing when there is none.
std::optional<CpEvent> loadEvent(const Database &db, int id);
/// The event's evaluatees in their list order.
std::vector<Evaluatee> loadEvaluatees(const Database &db, int eventId);
/// Name of a form (empty when there is none).
QString formName(const Database &db, int formId);
/// Names of the forms an event of this kind may use, in key order (empty for an unknown kind).
QStringList formNamesForKind(const Database &db, const QString &kind);
/// The form a save of an event takes for a form name: the event's own form (`currentFormId`)
/// when it still has that name, else the newest current version, else the newest retired one;
/// 0 when no form has that name.
int resolveFormId(const Database &db, const QString &formName, int currentFormId = 0);
/// Evaluatees one sheet holds for the form a save takes for that name (see resolveFormId); 1
/// when there is no such form.
int sheetSizeOfForm(const Database &db, const QString &formName, int currentFormId = 0);
/// Evaluatees one sheet of the form of that id holds: the places of the ballot its layout draws
/// (one on the single-team layouts, whatever the form's `mNum` says); 1 when there is no such
/// form.
int sheetSizeOfFormId(const Database &db, int formId);
/// The same for a form already read.
int sheetSizeOf(const CpbRecord &form);
/// Number of the event's evaluatees.
int evaluateeCount(const Database &db, int eventId);

} // namespace quorvel
