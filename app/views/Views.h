#pragma once
// The program's windows as the concerns see them: each view offers what the
// program asks of its window and keeps its controls to itself.  The interface
// fills these in when it has made the windows; the concerns, made before,
// read them when they act.

class AboutView;
class DrawerView;
class HelpView;
class KeyboardTypeChooserView;
class LicenseView;
class MainWindowView;
class PreferencesView;

struct Views {
    MainWindowView *main = nullptr;
    PreferencesView *preferences = nullptr;
    AboutView *about = nullptr;
    LicenseView *license = nullptr;
    HelpView *help = nullptr;
    KeyboardTypeChooserView *chooser = nullptr;
    DrawerView *drawer = nullptr;
};
