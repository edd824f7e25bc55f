// The codec is plain C++: Qt is not on its include path.
#include <QString>
