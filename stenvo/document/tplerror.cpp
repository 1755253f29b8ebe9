/*
 * Builds the user-facing message for a template-file error by choosing a Chinese pattern and
 * putting the file name where %1 stands.
 */
#include "tplerror.h"

namespace stenvo {

std::string tplErrorMessage(TplError error, std::string_view fileName)
{
    std::string_view pattern;
    switch (error) {
    case TplError::None:
        return {};
    case TplError::EndOfFile:
        pattern = "访问 %1 时尝试越过其结尾。";
        break;
    case TplError::UnexpectedObject:
        pattern = "%1 包含意外的对象。";
        break;
    case TplError::BadSchema:
        pattern = "%1 包含错误的架构。";
        break;
    case TplError::BadIndex:
        pattern = "%1 格式错误。";
        break;
    case TplError::ReadError:
        pattern = "读取 %1 时发生了错误。";
        break;
    case TplError::WriteError:
        pattern = "写入 %1 时发生了错误。";
        break;
    }
    std::string message(pattern);
    const auto at = message.find("%1");
    // Only the first %1 is replaced, and each pattern holds one; e.g. ReadError with "a.tpl" gives
    // "读取 a.tpl 时发生了错误。".
    if (at != std::string::npos)
        message.replace(at, 2, fileName);
    return message;
}

} // namespace stenvo
