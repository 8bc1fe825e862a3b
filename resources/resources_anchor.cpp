// Gives the resource library a translation unit of its own; the icons come from qt_add_resources.
namespace qv::resources {
int anchor()
{
  return 0;
}
} // namespace qv::resources
