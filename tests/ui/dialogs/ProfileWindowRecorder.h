// The main window's steps of a profile load, recorded.
#pragma once

#include "channel/ProfileLoading.h"

#include <QStringList>

class ProfileWindowRecorder : public IProfileWindow {
public:
    void SetCaption(const QString& caption) override { captions << caption; }
    void ShowProfileMenuItems() override {}
    void ShowNoProfile() override { captions << "no profile"; }
    void LayoutMainWindow() override { ++layouts; }
    QStringList captions;
    int layouts = 0;
};
