#pragma once
// What `ondrix --batch` tells while it runs: on a terminal one line updated in place (files
// done of all, encoders running, time left); otherwise one line per finished file, or with
// --json one JSON object per finished file; at the end the window's summary on standard error.
// The batch itself is HeadlessBatch's.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "BatchFiles.h"

class HeadlessBatch;

class BatchOutput : public QObject {
    Q_OBJECT

  public:
    enum class Form { TerminalLine, Lines, Json };

    BatchOutput(const HeadlessBatch& batch, Form form, std::FILE* out, std::FILE* err);

    void FileDone(const FinishedFile& file);
    // In the window's words, where a box cannot be shown.
    void EraseFailed(const std::string& name);
    void RunsChanged();
    // The summary, and for an interrupted batch how many files were not started.
    void AllDone(const std::vector<FinishedFile>& files);

  private:
    void ShowLine();
    QString TimeLeft() const;
    void Write(std::FILE* stream, const QString& text) const;

    const HeadlessBatch& batch_;
    Form form_;
    std::FILE* out_;
    std::FILE* err_;
    QElapsedTimer elapsed_;
    QTimer refresh_;
    std::size_t done_ = 0;
    std::uintmax_t doneBytes_ = 0;
    bool lineShown_ = false;
};
