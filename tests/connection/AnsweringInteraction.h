#pragma once

#include "ScriptedInteraction.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

namespace ombrel::test {

// Scripted interaction that also answers questions with buttons: the queued button indexes
// in order (0 is the first button, "Yes"), then -1. Records every question as "title: text".
class AnsweringInteraction : public ScriptedInteraction
{
public:
    static std::shared_ptr<AnsweringInteraction> install()
    {
        auto interaction = std::make_shared<AnsweringInteraction>();
        messagebox::installInteraction(interaction);
        return interaction;
    }
    void answer(int button)
    {
        QMutexLocker lock(&m_answerMutex);
        m_answers << button;
    }
    int ask(const QString &title, const QString &text, const QStringList &buttons) override
    {
        ScriptedInteraction::ask(title, text, buttons);
        QMutexLocker lock(&m_answerMutex);
        m_questions << title + QStringLiteral(": ") + text;
        return m_answers.isEmpty() ? -1 : m_answers.takeFirst();
    }
    QStringList questions() const
    {
        QMutexLocker lock(&m_answerMutex);
        return m_questions;
    }
    void clearAll()
    {
        clear();
        QMutexLocker lock(&m_answerMutex);
        m_questions.clear();
        m_answers.clear();
    }

private:
    mutable QMutex m_answerMutex;
    QList<int> m_answers;
    QStringList m_questions;
};

} // namespace ombrel::test
