/*
 * Keeps the table of which owner holds which device and answers the calls that list, bind and
 * unbind devices and note their connections. An owner is a pair of type and id that the caller
 * names in the query or the body. The model decides the binding slot, and bind refuses a device
 * held by another owner as well as a second device in the same slot of one owner. A binding exists
 * exactly as long as its row: bind inserts it and unbind deletes it. The handlers share the
 * lookups and the refusals in the unnamed namespace and keep no state outside the database.
 */
#include "quor_server/DeviceApi.h"

#include "quor_server/ApiRouter.h"
#include "quor_server/BodyReader.h"
#include "quor_server/ServerContext.h"
#include "quor_server/ServerDatabase.h"

#include <QJsonArray>

namespace quorserver {

namespace {

// The order is a contract: bindingFromRow and the "bindable" handler read these columns by
// position. A new column belongs at the end, or their indexes must change with it. The FROM is
// included, so a query adds only "SELECT " in front and its WHERE or ORDER BY behind.
const char* const kColumns =
    "id, owner_type, owner_id, model, binding_slot, device_id, conn_type, bound_at, last_connected_at"
    " FROM device_bindings";

// The binding slot of a model; empty for a model the server does not know.
QString slotForModel(const QString& model)
{
    // The comparison is exact and case-sensitive. Several models can share a slot: "ORX-100" and
    // every name that begins with "Corbelle-" compete for "mobile", so one owner can bind only one
    // of them at a time.
    if (model == QLatin1String("PLX-100"))
        return QStringLiteral("plx");
    if (model == QLatin1String("NMB-100"))
        return QStringLiteral("nmb");
    if (model == QLatin1String("ORX-100") || model.startsWith(QLatin1String("Corbelle-")))
        return QStringLiteral("mobile");
    return {};
}

// Expects a query over kColumns that already stands on a row.
QJsonObject bindingFromRow(const QSqlQuery& row)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), row.value(0).toLongLong());
    o.insert(QStringLiteral("ownerType"), row.value(1).toString());
    o.insert(QStringLiteral("ownerId"), row.value(2).toString());
    o.insert(QStringLiteral("model"), row.value(3).toString());
    o.insert(QStringLiteral("bindingSlot"), row.value(4).toString());
    o.insert(QStringLiteral("deviceId"), row.value(5).toString());
    // The same column goes out under two names, so both keys must be kept in step.
    o.insert(QStringLiteral("deviceSerial"), row.value(5).toString());
    o.insert(QStringLiteral("connType"), row.value(6).toString());
    // A constant is enough, because unbinding deletes the row and leaves nothing to report in
    // another state.
    o.insert(QStringLiteral("status"), QStringLiteral("bound"));
    o.insert(QStringLiteral("boundAt"), row.value(7).toString());
    o.insert(QStringLiteral("lastConnectedAt"), row.value(8).toString());
    return o;
}

// Gives an empty object when no row has this id. The handlers use it to answer with the stored row
// and not with the values of the request.
QJsonObject bindingById(ServerDatabase& db, qint64 id)
{
    QSqlQuery row = db.run(QStringLiteral("SELECT ") + QString::fromLatin1(kColumns) + QStringLiteral(" WHERE id = :id"),
                           {{QStringLiteral(":id"), id}});
    return row.next() ? bindingFromRow(row) : QJsonObject();
}

// The binding of a device, whoever owns it: its row id and owner, or id 0.
struct DeviceOwner
{
    // Stays 0 when no row was found. Callers must test it before the other fields, which are empty
    // then.
    qint64 id = 0;
    QString ownerType;
    QString ownerId;
    QString model;
    QString boundAt;
};

// Searches by device alone, without the owner, because the callers need to see that somebody else
// holds it.
DeviceOwner ownerOfDevice(ServerDatabase& db, const QString& deviceId)
{
    QSqlQuery row = db.run(QStringLiteral("SELECT id, owner_type, owner_id, model, bound_at FROM device_bindings"
                                          " WHERE device_id = :d"),
                           {{QStringLiteral(":d"), deviceId}});
    if (!row.next())
        return {};
    // The values fill DeviceOwner in the order of its members, so the SELECT list and the struct
    // must change together.
    return {row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toString(), row.value(3).toString(),
            row.value(4).toString()};
}

// Type and id count only together: two owners may have the same id under different types.
struct Owner
{
    QString type;
    QString id;
};

// The owner named in the query; an empty type when it is missing.
bool ownerFromQuery(const ApiRequest& request, Owner* owner)
{
    // Both fields are filled in even when the result is false, so they may be used only after a
    // true. A text that is too long fails like a missing one. The limits of 64 and 256 are those
    // the POST handlers set for the same fields in the body.
    owner->type = request.queryValue(QStringLiteral("ownerType")).trimmed();
    owner->id = request.queryValue(QStringLiteral("ownerId")).trimmed();
    return !owner->type.isEmpty() && !owner->id.isEmpty() && owner->type.size() <= 64 && owner->id.size() <= 256;
}

ApiResponse ownerMissing()
{
    return errors::badRequest(QStringLiteral("'ownerType' and 'ownerId' are required"), QStringLiteral("缺少所有者"));
}

// The answer for a model without a slot, and in bind also for a request that names no device.
ApiResponse invalidDevice()
{
    return ApiResponse::softError(40001, QStringLiteral("INVALID_DEVICE"),
                                  QStringLiteral("Invalid device model or serial number"),
                                  QStringLiteral("设备型号或序列号无效"));
}

// Also given when another owner holds the device, so the caller does not learn from this answer
// that it is bound elsewhere.
ApiResponse bindingNotFound()
{
    return ApiResponse::softError(40401, QStringLiteral("BINDING_NOT_FOUND"),
                                  QStringLiteral("The device is not bound to this owner"),
                                  QStringLiteral("该设备未绑定到此终端"));
}

// For a device held by ("desk", "A"), the asker ("desk", "A") gets "self", and ("desk", "B") gets
// "other".
QString bindState(const DeviceOwner& found, const Owner& owner)
{
    // Must come first: a DeviceOwner that was not found has empty owner fields and would otherwise
    // be reported as "other".
    if (found.id == 0)
        return QStringLiteral("unbound");
    return found.ownerType == owner.type && found.ownerId == owner.id ? QStringLiteral("self")
                                                                      : QStringLiteral("other");
}

}  // namespace

void registerDeviceRoutes(ApiRouter& router, ServerContext& context)
{
    // The handlers capture this reference and run long after this function has returned, so the
    // context must outlive the router's use of them.
    ServerDatabase& db = context.db;

    RouteOptions read;
    read.checksDataVersion = false;

    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/devices/bindings"), read,
               [&db](const ApiRequest& request) {
                   Owner owner;
                   if (!ownerFromQuery(request, &owner))
                       return ownerMissing();
                   // The id as second key keeps the order stable between calls.
                   QSqlQuery rows = db.run(QStringLiteral("SELECT ") + QString::fromLatin1(kColumns) +
                                               QStringLiteral(" WHERE owner_type = :t AND owner_id = :o"
                                                              " ORDER BY binding_slot, id"),
                                           {{QStringLiteral(":t"), owner.type}, {QStringLiteral(":o"), owner.id}});
                   QJsonArray bindings;
                   while (rows.next())
                       bindings.append(bindingFromRow(rows));
                   return ApiResponse::ok(QJsonObject{{QStringLiteral("bindings"), bindings}});
               });

    // Every device the server knows, with its state for the asking owner.
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/devices/bindable"), read,
               [&db](const ApiRequest& request) {
                   Owner owner;
                   if (!ownerFromQuery(request, &owner))
                       return ownerMissing();
                   // There is no WHERE, so the rows of all owners are read. As a device is known
                   // only through its binding row, it vanishes from this list once it is unbound,
                   // and "unbound" never occurs as a state here. For a device of someone else the
                   // answer says "other" but does not name the owner.
                   QSqlQuery rows = db.run(QStringLiteral("SELECT ") + QString::fromLatin1(kColumns) +
                                           QStringLiteral(" ORDER BY binding_slot, id"));
                   QJsonArray devices;
                   while (rows.next()) {
                       // Columns 1 and 2 are owner_type and owner_id in kColumns.
                       const bool self = rows.value(1).toString() == owner.type && rows.value(2).toString() == owner.id;
                       devices.append(QJsonObject{
                           {QStringLiteral("deviceSerial"), rows.value(5).toString()},
                           {QStringLiteral("model"), rows.value(3).toString()},
                           {QStringLiteral("bindingSlot"), rows.value(4).toString()},
                           {QStringLiteral("bindState"), self ? QStringLiteral("self") : QStringLiteral("other")},
                           {QStringLiteral("boundAt"), rows.value(7).toString()},
                       });
                   }
                   return ApiResponse::ok(QJsonObject{{QStringLiteral("devices"), devices}});
               });

    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/devices/binding-status"), read,
               [&db](const ApiRequest& request) {
                   Owner owner;
                   if (!ownerFromQuery(request, &owner))
                       return ownerMissing();
                   const QStringList ids =
                       request.queryValue(QStringLiteral("deviceIds")).split(QLatin1Char(','), Qt::SkipEmptyParts);
                   // Each id costs a query of its own, so the limit bounds the work of one
                   // request. It is tested before the blank entries are dropped, so those count as
                   // well.
                   if (ids.size() > 100)
                       return errors::badRequest(QStringLiteral("At most 100 device ids per query"));
                   QJsonArray devices;
                   for (const QString& raw : ids) {
                       const QString id = raw.trimmed();
                       // SkipEmptyParts removes only parts of length zero. In "a, ,b" the middle
                       // part is a blank and becomes empty only by trimming.
                       if (id.isEmpty())
                           continue;
                       // An unknown device still gets an entry, with "unbound" and an empty model
                       // and time. The entries follow the order of the request, and an id sent
                       // twice is answered twice.
                       const DeviceOwner found = ownerOfDevice(db, id);
                       devices.append(QJsonObject{
                           {QStringLiteral("deviceId"), id},
                           {QStringLiteral("bindState"), bindState(found, owner)},
                           {QStringLiteral("model"), found.model},
                           {QStringLiteral("boundAt"), found.boundAt},
                       });
                   }
                   return ApiResponse::ok(QJsonObject{{QStringLiteral("devices"), devices}});
               });

    RouteOptions write;
    write.body = BodyKind::Json;
    write.checksDataVersion = false;
    write.acceptsOperationId = true;

    // Binds in a fixed order of tests: the fields, the model and device id, the present holder of
    // the device, the slot of the owner, and only then the insert.
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/devices/bind"), write, [&db](const ApiRequest& request) {
        BodyReader body(request.json);
        // Values in braces are evaluated from left to right, so when both fields are missing the
        // error names ownerType.
        const Owner owner{body.requiredNonEmpty(QStringLiteral("ownerType"), 64),
                          body.requiredNonEmpty(QStringLiteral("ownerId"), 256)};
        // The model and the device id are optional for the reader because a missing one is
        // answered by invalidDevice() below and not by a 400. A wrong type or too long a text is
        // still a 400.
        const QString model = body.optionalString(QStringLiteral("model"), QString(), 64, true);
        QString deviceId = body.optionalString(QStringLiteral("deviceId"), QString(), 256, true);
        const QString serial = body.optionalString(QStringLiteral("serialNumber"), QString(), 256, true);
        const QString connType = body.optionalString(QStringLiteral("connType"), QString(), 16, true);
        if (!body.ok())
            return body.error();
        // The serial number only steps in when there is no device id: "" with the serial "SN7"
        // binds "SN7". If both are sent, the serial is dropped.
        if (deviceId.isEmpty())
            deviceId = serial;
        const QString slot = slotForModel(model);
        if (slot.isEmpty() || deviceId.isEmpty())
            return invalidDevice();

        const DeviceOwner found = ownerOfDevice(db, deviceId);
        // This has to come before the slot test. A device bound again by its own owner occupies
        // that very slot and would be refused as SLOT_TAKEN. On such a repeat the model and
        // connType of the request are ignored, and the stored row is returned.
        if (found.id != 0) {
            if (found.ownerType != owner.type || found.ownerId != owner.id)
                return ApiResponse::softError(40307, QStringLiteral("DEVICE_BOUND_ELSEWHERE"),
                                              QStringLiteral("The device is bound to another terminal"),
                                              QStringLiteral("该设备已绑定到其他终端"));
            // Binding the same device again changes nothing.
            return ApiResponse::ok(bindingById(db, found.id));
        }
        // Looks for the slot and not for the model, so an owner with an "ORX-100" is refused a
        // "Corbelle-" device too. The old one must be unbound first.
        const QVariant taken = db.scalar(QStringLiteral("SELECT id FROM device_bindings WHERE owner_type = :t AND"
                                                        " owner_id = :o AND binding_slot = :s"),
                                         {{QStringLiteral(":t"), owner.type},
                                          {QStringLiteral(":o"), owner.id},
                                          {QStringLiteral(":s"), slot}});
        if (taken.isValid())
            return ApiResponse::softError(40306, QStringLiteral("SLOT_TAKEN"),
                                          QStringLiteral("A device of this type is already bound"),
                                          QStringLiteral("已绑定同类设备"));
        // The last connection starts as an empty text and is filled by the "connected" call.
        // Binding alone does not count as a connection.
        const qint64 id = db.insert(QStringLiteral("INSERT INTO device_bindings (owner_type, owner_id, model,"
                                                   " binding_slot, device_id, conn_type, bound_at, last_connected_at)"
                                                   " VALUES (:t, :o, :m, :s, :d, :c, :b, '')"),
                                    {{QStringLiteral(":t"), owner.type},
                                     {QStringLiteral(":o"), owner.id},
                                     {QStringLiteral(":m"), model},
                                     {QStringLiteral(":s"), slot},
                                     {QStringLiteral(":d"), deviceId},
                                     {QStringLiteral(":c"), connType},
                                     {QStringLiteral(":b"), ServerDatabase::now()}});
        return ApiResponse::created(bindingById(db, id));
    });

    // A binding can be named in two ways: by device id, or by a model that stands for its slot.
    // The device id wins, and then the model is not looked at, even if it is unknown.
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/devices/unbind"), write,
               [&db](const ApiRequest& request) {
                   BodyReader body(request.json);
                   const Owner owner{body.requiredNonEmpty(QStringLiteral("ownerType"), 64),
                                     body.requiredNonEmpty(QStringLiteral("ownerId"), 256)};
                   const QString model = body.optionalString(QStringLiteral("model"), QString(), 64, true);
                   const QString deviceId = body.optionalString(QStringLiteral("deviceId"), QString(), 256, true);
                   if (!body.ok())
                       return body.error();
                   QVariantMap values{{QStringLiteral(":t"), owner.type}, {QStringLiteral(":o"), owner.id}};
                   // The condition and the bound values grow together: each placeholder added to
                   // the text needs its entry in the map. The owner is part of both forms, so
                   // nobody can remove the binding of another owner through this call.
                   QString where = QStringLiteral("owner_type = :t AND owner_id = :o");
                   if (!deviceId.isEmpty()) {
                       where += QStringLiteral(" AND device_id = :d");
                       values.insert(QStringLiteral(":d"), deviceId);
                   } else {
                       // Any model of the same slot will do: "ORX-100" also finds a bound
                       // "Corbelle-" device.
                       const QString slot = slotForModel(model);
                       if (slot.isEmpty())
                           return invalidDevice();
                       where += QStringLiteral(" AND binding_slot = :s");
                       values.insert(QStringLiteral(":s"), slot);
                   }
                   // The id is fetched first to tell a missing binding from a removed one. The
                   // delete then goes by that id and touches no other row.
                   const QVariant id =
                       db.scalar(QStringLiteral("SELECT id FROM device_bindings WHERE ") + where, values);
                   if (!id.isValid())
                       return bindingNotFound();
                   db.run(QStringLiteral("DELETE FROM device_bindings WHERE id = :id"),
                          {{QStringLiteral(":id"), id}});
                   return ApiResponse::ok();
               });

    // Notes that a bound device has connected. It never creates a binding, so a device has to be
    // bound by the same owner beforehand.
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/devices/binding/connected"), write,
               [&db](const ApiRequest& request) {
                   BodyReader body(request.json);
                   const Owner owner{body.requiredNonEmpty(QStringLiteral("ownerType"), 64),
                                     body.requiredNonEmpty(QStringLiteral("ownerId"), 256)};
                   // Required here, and serialNumber is not accepted in its place. A device bound
                   // by its serial is reported with that serial as deviceId.
                   const QString deviceId = body.requiredNonEmpty(QStringLiteral("deviceId"), 256);
                   const QString connType = body.optionalString(QStringLiteral("connType"), QString(), 16, true);
                   if (!body.ok())
                       return body.error();
                   const DeviceOwner found = ownerOfDevice(db, deviceId);
                   if (found.id == 0 || found.ownerType != owner.type || found.ownerId != owner.id)
                       return bindingNotFound();
                   QVariantMap values{{QStringLiteral(":id"), found.id}, {QStringLiteral(":n"), ServerDatabase::now()}};
                   QString set = QStringLiteral("last_connected_at = :n");
                   // Without a connType the stored one stays. An empty value must not overwrite
                   // it.
                   if (!connType.isEmpty()) {
                       set += QStringLiteral(", conn_type = :c");
                       values.insert(QStringLiteral(":c"), connType);
                   }
                   // The text of the SET part comes only from the literals above, while the
                   // caller's values are bound.
                   db.run(QStringLiteral("UPDATE device_bindings SET ") + set + QStringLiteral(" WHERE id = :id"),
                          values);
                   // Read again after the update, so the answer carries the new time.
                   return ApiResponse::ok(bindingById(db, found.id));
               });
}

}  // namespace quorserver
