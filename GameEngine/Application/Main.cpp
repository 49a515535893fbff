// Entry point; the application object comes with the application frame.
int main()
{
    return 0;
}
