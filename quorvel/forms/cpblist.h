#pragma once

#include <QString>

#include <vector>

namespace quorvel {

class Database;

/// A form as the form list shows it.
struct CpbListEntry
{
    int id = 0;
    QString name;
    int khmethod = 0;
};

/// Forms under one assessment method caption.
struct CpbListGroup
{
    int khmethod = 0;
    QString caption;
    std::vector<CpbListEntry> forms;
};

/// The active (not retired) forms in list order: by `bzgb`, then `id`.
std::vector<CpbListEntry> activeForms(const Database &db);

/// The forms grouped by their method code, groups in code order, each keeping the forms' order.
std::vector<CpbListGroup> groupByKhmethod(const std::vector<CpbListEntry> &forms);

} // namespace quorvel
