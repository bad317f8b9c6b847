// The read side of the per-user mailbox kept under the loaded profile: each value of a
// user's key is one message, its name the sender. The program never writes it.
#pragma once

#include <QString>
#include <QStringList>

// True when the user's mailbox key exists; false on any failure.
bool HasMail(const QString& user);

// Fills messages and senders (element i of each belongs to the key's i-th value) and answers
// true; false, with each list holding one empty element, when the key is missing, holds no
// values or cannot be read.
bool GetMail(const QString& user, QStringList& messages, QStringList& senders);
