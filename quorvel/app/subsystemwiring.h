#pragma once

namespace quorvel {

class TDataM;
class TMainForm;

/// Hands the subsystems' pages, navigation contents and menu commands to the main window once
/// the database is open. Commands of subsystems that are not built stay disabled.
void wireSubsystems(TMainForm &mainForm, TDataM &data, bool netEdition);

} // namespace quorvel
