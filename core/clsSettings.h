// Behaviour switches of the loaded profile.
#pragma once

class clsSettings {
public:
    // While on, the chat window drops every line written to it.
    bool LockWindow() const { return lockWindow_; }
    void SetLockWindow(bool on) { lockWindow_ = on; }
    // While on, every part of a chat line is written in white.
    bool PlainText() const { return plainText_; }
    void SetPlainText(bool on) { plainText_ = on; }

    // Whether the channel pane is shown.
    bool ListVisible() const { return listVisible_; }
    void SetListVisible(bool on) { listVisible_ = on; }

private:
    bool listVisible_ = true;
    bool lockWindow_ = false;
    bool plainText_ = false;
};
