#pragma once

#include <QJsonArray>
#include <QJsonObject>

/// The answers the client writes itself. An empty 2xx body is handed on as
/// {"success": true} and a bare array as {"success": true, "data": [...]},
/// but the backend wrote neither "success": a proxy or a cut-off script
/// answers so as readily as the backend does. The mark they carry lets the
/// shared rules tell them from the backend's own answer: such an answer
/// never proves a write was done, nor that a list or a figure is empty.
namespace MadeUpAnswer
{

enum class Kind { None, EmptyBody, BareArray };

/// {"success": true}, marked.
QJsonObject forEmptyBody();
/// {"success": true, "data": `array`}, marked.
QJsonObject forBareArray(const QJsonArray &array);

/// Which of the client's answers `answer` is; None for the backend's own.
Kind kindOf(const QJsonObject &answer);
inline bool isMadeUp(const QJsonObject &answer) { return kindOf(answer) != Kind::None; }

} // namespace MadeUpAnswer
