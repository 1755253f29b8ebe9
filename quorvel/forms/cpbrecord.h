#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

namespace quorvel {

class Database;

/// One evaluation form (a row of tb_cpb) as the designer and the sheets use it.
struct CpbRecord
{
    int id = 0; // 0 until the form is stored
    QString name;
    QString title;
    int khmethod = 0; // 0: no type chosen yet
    QString dw;
    int btype = 0;
    int bzgb = 0;
    int iNum = 0;
    int mNum = 6;
    bool isold = false;
    QDateTime lastTime;
    std::array<QString, 4> tbrlb;
    std::array<double, 4> qz{1.0, 1.0, 1.0, 1.0};
    std::array<QString, 4> answerCaptions;  // a, b, c, d
    std::array<QString, 4> overallCaptions; // azh … dzh
    std::array<int, 4> answerValues{};      // av … dv
    std::array<int, 4> overallValues{};     // avzh … dvzh
    int optNum1 = 0;
    int optNum2 = 0;
    int qqItem1 = 0;
    int qqItem2 = 0;
};

/// The row "添加" appends: six evaluatees per sheet, the usual grade captions and values, the
/// two usual rater categories, every weight 1.
CpbRecord newCpbDefaults();
/// The row the extended-format command appends (code 31).
CpbRecord newExtendedCpbDefaults();

/// Reads a form; nothing when there is no row with that id.
std::optional<CpbRecord> readCpb(const Database &db, int id);

/// Inserts a new form row with every column of the record and sets record.id.
void insertCpb(const Database &db, CpbRecord &record);

} // namespace quorvel
