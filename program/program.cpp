#include "program/program.h"

#include "toolkit/application.h"

namespace morvane {

using toolkit::Application;

Program::Program(ProgramPorts ports)
    : schemeFolders_(ports.schemeFolders), monitor_(std::move(ports.monitor)) {
    Application::SetMainForm(&monitor_);
    SecondaryWindows& windows = monitor_.Windows;
    windows.ShowPrefs = [this] { return Prefs().ShowModal(); };
    windows.ApplyPrefs = [this] { Prefs().ApplyPrefs(); };
    windows.ShowAbout = [this] { About().ShowModal(); };
    windows.SetDetailsTexts = [this](const DetailsTexts& texts) { Details().SetTexts(texts); };
    windows.ShowDetails = [this](Position strip, StripSize size) {
        Details().ShowUnder(strip, size);
    };
}

Program::~Program() {
    monitor_.Windows = {};
    about_.reset();
    details_.reset();
    prefs_.reset();
}

TDPrefs& Program::Prefs() {
    if (!prefs_) prefs_.emplace(monitor_.Settings, link_, schemeFolders_);
    return *prefs_;
}

TFDetails& Program::Details() {
    if (!details_) {
        details_.emplace();
        details_->OnClose = [this] { monitor_.DetailsClosed(); };
    }
    return *details_;
}

TDAbout& Program::About() {
    if (!about_) about_.emplace();
    return *about_;
}

void Program::MonitorLink::SetStayOnTop(bool stayOnTop) {
    if (monitor_.StayOnTop() != stayOnTop) monitor_.SetStayOnTop(stayOnTop);
}

void Program::MonitorLink::SetTimerInterval(uint16_t interval) {
    monitor_.SuperTimer1.SetInterval(interval);
}

}  // namespace morvane
