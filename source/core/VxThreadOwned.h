#pragma once

// An object of T for each thread, made at the thread's first call of get()
// and destroyed when the thread ends. What runs while a thread ends (the
// destructors of its other thread objects) may call get() after its object
// is gone: it then gets null, never an object made again or one destroyed.
template <typename T>
class VxThreadOwned {
public:
    // The calling thread's object; null once it is destroyed.
    static T* get()
    {
        if (!t_object && !t_gone) {
            thread_local Owner owner;
            t_object = &owner.object;
        }
        return t_object;
    }

private:
    struct Owner {
        T object;
        ~Owner()
        {
            t_object = nullptr;
            t_gone = true;
        }
    };

    static thread_local T* t_object;
    static thread_local bool t_gone;
};

template <typename T>
thread_local T* VxThreadOwned<T>::t_object = nullptr;
template <typename T>
thread_local bool VxThreadOwned<T>::t_gone = false;
