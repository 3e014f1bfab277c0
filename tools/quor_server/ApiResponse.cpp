#include "quor_server/ApiResponse.h"

#include <QFile>

#include <QJsonDocument>
#include <QJsonObject>

namespace quorserver {

namespace {
QByteArray envelope(int code, const QString& errorCode, const QString& messageEn, const QString& messageCn,
                    const QJsonValue& data)
{
    QJsonObject object;
    object.insert(QStringLiteral("code"), code);
    if (!errorCode.isEmpty())
        object.insert(QStringLiteral("errorCode"), errorCode);
    object.insert(QStringLiteral("message"), messageEn);
    object.insert(QStringLiteral("messageEn"), messageEn);
    object.insert(QStringLiteral("messageCn"), messageCn.isEmpty() ? messageEn : messageCn);
    object.insert(QStringLiteral("data"), data.isUndefined() ? QJsonValue(QJsonValue::Null) : data);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
}  // namespace

ApiResponse ApiResponse::ok(const QJsonValue& data)
{
    ApiResponse response;
    response.httpStatus = 200;
    response.body = envelope(200, QString(), QStringLiteral("OK"), QStringLiteral("成功"), data);
    return response;
}

ApiResponse ApiResponse::created(const QJsonValue& data)
{
    ApiResponse response;
    response.httpStatus = 201;
    response.body = envelope(201, QString(), QStringLiteral("Created"), QStringLiteral("创建成功"), data);
    return response;
}

ApiResponse ApiResponse::error(int code, const QString& errorCode, const QString& messageEn,
                               const QString& messageCn)
{
    ApiResponse response;
    response.httpStatus = httpStatusForCode(code);
    response.succeeded = false;
    response.body = envelope(code, errorCode, messageEn, messageCn, QJsonValue());
    return response;
}

ApiResponse ApiResponse::softError(int code, const QString& errorCode, const QString& messageEn,
                                   const QString& messageCn)
{
    ApiResponse response = error(code, errorCode, messageEn, messageCn);
    response.httpStatus = 200;
    return response;
}

ApiResponse ApiResponse::bytes(const QByteArray& body, const QByteArray& contentType)
{
    ApiResponse response;
    response.httpStatus = 200;
    response.body = body;
    response.contentType = contentType;
    return response;
}

std::optional<ApiResponse> ApiResponse::file(const QString& path, const QByteArray& contentType)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.isSequential())
        return std::nullopt;
    ApiResponse response = bytes(QByteArray(), contentType);
    response.filePath = path;
    return response;
}

void ApiResponse::setAttachmentName(const QString& fileName)
{
    QString safe = fileName;
    for (QChar& c : safe)
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    headers.append({QByteArrayLiteral("Content-Disposition"),
                    QByteArrayLiteral("attachment; filename=\"") + safe.toUtf8() + '"'});
}

int ApiResponse::httpStatusForCode(int code)
{
    if (code >= 10000 && code <= 99999)
        return code / 100;
    if (code >= 100 && code <= 599)
        return code;
    return 500;
}

namespace errors {
ApiResponse badRequest(const QString& messageEn, const QString& messageCn)
{
    return ApiResponse::error(400, QStringLiteral("BAD_REQUEST"), messageEn,
                              messageCn.isEmpty() ? QStringLiteral("请求参数错误: ") + messageEn : messageCn);
}

ApiResponse malformedJson()
{
    return ApiResponse::error(400, QStringLiteral("MALFORMED_JSON"), QStringLiteral("Malformed JSON body"),
                              QStringLiteral("请求体不是有效的JSON"));
}

ApiResponse payloadTooLarge()
{
    return ApiResponse::error(413, QStringLiteral("PAYLOAD_TOO_LARGE"), QStringLiteral("Request body too large"),
                              QStringLiteral("请求体过大"));
}

ApiResponse authenticationRequired()
{
    return ApiResponse::error(401, QStringLiteral("UNAUTHORIZED"),
                              QStringLiteral("Authentication required: missing, invalid or expired token"),
                              QStringLiteral("未登录或令牌无效"));
}

ApiResponse sessionReplaced()
{
    return ApiResponse::error(40103, QStringLiteral("SESSION_REPLACED"),
                              QStringLiteral("This account has signed in on another device of the same type."),
                              QStringLiteral("该账号已在同类型的其他设备上登录"));
}

ApiResponse accountDisabled()
{
    return ApiResponse::error(40301, QStringLiteral("ACCOUNT_DISABLED"), QStringLiteral("Account is disabled"),
                              QStringLiteral("账号已被禁用"));
}

ApiResponse adminRequired()
{
    return ApiResponse::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Administrator rights required"),
                              QStringLiteral("需要管理员权限"));
}

ApiResponse dataVersionConflict()
{
    return ApiResponse::error(40901, QStringLiteral("DATA_VERSION_CONFLICT"),
                              QStringLiteral("Data version conflict"), QStringLiteral("数据版本冲突"));
}

ApiResponse routeNotFound()
{
    return ApiResponse::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Not found"),
                              QStringLiteral("接口不存在"));
}

ApiResponse methodNotAllowed()
{
    return ApiResponse::error(405, QStringLiteral("METHOD_NOT_ALLOWED"), QStringLiteral("Method not allowed"),
                              QStringLiteral("不支持的请求方法"));
}

ApiResponse internalError()
{
    return ApiResponse::error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("Internal server error"),
                              QStringLiteral("服务器内部错误"));
}

ApiResponse patientNotFound()
{
    return ApiResponse::error(404, QStringLiteral("PATIENT_NOT_FOUND"), QStringLiteral("Patient not found"),
                              QStringLiteral("患者不存在"));
}

ApiResponse examNotFound()
{
    return ApiResponse::error(404, QStringLiteral("EXAM_NOT_FOUND"), QStringLiteral("Exam not found"),
                              QStringLiteral("检查记录不存在"));
}

ApiResponse mediaNotFound()
{
    return ApiResponse::error(404, QStringLiteral("MEDIA_NOT_FOUND"), QStringLiteral("Media resource not found"),
                              QStringLiteral("媒体资源不存在"));
}

ApiResponse fileNotFound()
{
    return ApiResponse::error(404, QStringLiteral("FILE_NOT_FOUND"), QStringLiteral("File not found"),
                              QStringLiteral("文件不存在"));
}

ApiResponse templateNotFound()
{
    return ApiResponse::error(404, QStringLiteral("TEMPLATE_NOT_FOUND"), QStringLiteral("Template not found"),
                              QStringLiteral("诊断模板不存在"));
}

ApiResponse favoriteNotFound()
{
    return ApiResponse::error(404, QStringLiteral("FAVORITE_NOT_FOUND"), QStringLiteral("Favorite not found"),
                              QStringLiteral("收藏不存在"));
}

ApiResponse userNotFound()
{
    return ApiResponse::error(404, QStringLiteral("USER_NOT_FOUND"), QStringLiteral("User not found"),
                              QStringLiteral("用户不存在"));
}
}  // namespace errors

}  // namespace quorserver
