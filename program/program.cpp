#include "program/program.h"

#include "toolkit/application.h"

namespace morvane {

using toolkit::Application;

Program::Program(ProgramPorts ports)
    : prefsSystem_(ports.prefs),
      monitor_(toolkit::Window<TMorvane>::Make(std::move(ports.monitor))) {
    Application::SetMainForm(monitor_.get());
    monitor_->SetWindows({
        .EditPrefs = [this](const MonitorSettings& settings) { return Prefs().Edit(settings); },
        .ShowAbout = [this] { About().ShowModal(); },
        .SetDetailsTexts = [this](const DetailsTexts& texts) { Details().SetTexts(texts); },
        .ShowDetails = [this](Position strip, StripSize size) { Details().ShowUnder(strip, size); },
        .ContrastChanged =
            [this](bool on) {
                if (about_) about_->ContrastChanged(on);
                if (prefs_) prefs_->ContrastChanged(on);
            },
    });
}

Program::~Program() { monitor_->SetWindows({}); }

TDPrefs& Program::Prefs() {
    if (!prefs_) {
        prefs_ = toolkit::Window<TDPrefs>::Make(monitor_->Settings(), prefsSystem_);
        prefs_->OnApply = [this](const MonitorSettings& settings, ApplyScope scope) {
            monitor_->Apply(settings, scope);
        };
        prefs_->HotKeyTaken = [this](int32_t key) { return monitor_->HotKeyTaken(key); };
        prefs_->ContrastChanged(monitor_->HighContrast());
    }
    return *prefs_;
}

TFDetails& Program::Details() {
    if (!details_) {
        details_ = toolkit::Window<TFDetails>::Make();
        details_->OnClose = [this] { monitor_->DetailsClosed(); };
    }
    return *details_;
}

TDAbout& Program::About() {
    if (!about_) {
        about_ = toolkit::Window<TDAbout>::Make();
        about_->ContrastChanged(monitor_->HighContrast());
    }
    return *about_;
}

}  // namespace morvane
