#pragma once

namespace stenvo {

// The values the editor keeps between sessions (section "MyPara"). Logic reads and
// updates this plain struct; SettingsStore moves it to and from QSettings.
struct EditorSettings
{
    int expandWidthPercent = 0;   // "NREGW": recognition box horizontal expansion, 0-100
    int expandHeightPercent = 0;  // "NREGH"
    int drawWidth = 25;           // "N_DWIDTH": pixels of the last box drawn
    int drawHeight = 25;          // "N_DHEIGHT"
    int frameWidthPermille = 25;  // "M_FWIDTH": last box width / frame width x 1000
    int frameHeightPermille = 25; // "M_FHEIGHT"

    // Generate-next dialog: which offset checks were on last time ("DTCOL", "DTROW").
    bool generateHorizontal = false;
    bool generateVertical = true;

    // Output item dialog defaults ("Uni", "Suv", "Type", "OPTType", "AllowMult",
    // "ReplaceBlank", "ReplaceMult").
    int uniqueKey = 0;
    int surveyKey = 0;
    int recognitionType = 0;
    int outputType = 0;
    int multiMode = 0;
    int replaceBlank = 0;
    int replaceMultiple = 0;

    // Batch copy dialog ("DTROWMESS", "DTCOLMESS", "mdrowcopy", "mdcolcopy", "vdrowcopy",
    // "vdcolcopy", "PREADD").
    bool copyVertical = true;
    bool copyHorizontal = false;
    int copyMainRows = 0;
    int copyMainColumns = 0;
    int copySecondaryRows = 0;
    int copySecondaryColumns = 0;
    bool copyLeadingNumber = false;

    double expandHorizontal() const { return expandWidthPercent / 100.0; }
    double expandVertical() const { return expandHeightPercent / 100.0; }

    bool operator==(const EditorSettings &) const = default;
};

} // namespace stenvo
