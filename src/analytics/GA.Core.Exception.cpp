/*
 * Posts an error hit under the name "error", with the description and a fatal flag ("-1" when
 * fatal, "0" otherwise) as event pairs.
 */
#include "analytics/GA.Core.Exception.h"

IGoogleExceptionPtr TGoogleAnalyticsException::New(const IGoogleAnalyticsPtr& AParent)
{
    return std::make_shared<TGoogleAnalyticsException>(AParent);
}

ICommandPtr TGoogleAnalyticsException::Execute()
{
    Post(QStringLiteral("error"), {},
         {{QStringLiteral("description"), FDescription},
          {QStringLiteral("fatal"), FisFatal ? QStringLiteral("-1") : QStringLiteral("0")}});
    return shared_from_this();
}
