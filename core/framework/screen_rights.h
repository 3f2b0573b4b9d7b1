#pragma once

namespace korva::framework {

// The user's rights on the current screen, from the session package (true forbids).
struct ScreenRights {
    bool noInsert = false;
    bool noUpdate = false;
    bool noDelete = false;
};

// One query on "Data_Base"; a right is forbidden when its value is exactly 1.
ScreenRights readScreenRights();
// The same, into a form's NO_Insert, NO_Update and NO_Delete.
void readScreenRights(bool& noInsert, bool& noUpdate, bool& noDelete);

} // namespace korva::framework
