// Prints the reference values used by BinaryListTest.cpp, straight from the platform's own binary
// object serialiser. Documentation only: it is not part of the build.
//
//   apt-get install -y mono-runtime mono-mcs
//   mcs BinaryListReference.cs && mono BinaryListReference.exe
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

class BinaryListReference {
    static byte[] Serialize(List<int> list) {
        var stream = new MemoryStream();
        new BinaryFormatter().Serialize(stream, list);
        return stream.GetBuffer();  // the whole buffer, zero padding included
    }

    static ulong Fnv1a64(byte[] bytes) {
        ulong hash = 14695981039346656037UL;
        foreach (byte b in bytes) { hash ^= b; hash *= 1099511628211UL; }
        return hash;
    }

    static List<int> Added(IEnumerable<int> values) {
        var list = new List<int>();
        foreach (int value in values) list.Add(value);
        return list;
    }

    static IEnumerable<int> Count(int n, Func<int, int> f) { for (int i = 0; i < n; i++) yield return f(i); }

    static void Text(string name, List<int> list) {
        Console.WriteLine(name + " (count " + list.Count + ", capacity " + list.Capacity + "):");
        Console.WriteLine(Convert.ToBase64String(Serialize(list)));
    }

    static void Main() {
        Text("empty", new List<int>());
        Text("{2}", Added(new[] {2}));
        Text("{2, 0}", Added(new[] {2, 0}));
        Text("{2, 0, 0, 0, 0}", Added(new[] {2, 0, 0, 0, 0}));
        Text("{-1, int.MinValue, int.MaxValue}", Added(new[] {-1, int.MinValue, int.MaxValue}));
        Text("50 values i * 37 - 500", Added(Count(50, i => i * 37 - 500)));
        var removed = Added(new[] {1, 2, 3});
        removed.RemoveAt(0);
        Text("{1, 2, 3} then RemoveAt(0)", removed);

        // Buffer sizes and hashes of larger lists, values i * 7919 built by Add.
        foreach (int n in new[] {8, 9, 64, 65, 128, 129, 512, 1024, 1025, 5000}) {
            byte[] buffer = Serialize(Added(Count(n, i => i * 7919)));
            Console.WriteLine("{" + n + ", " + buffer.Length + ", 0x" + Fnv1a64(buffer).ToString("x16") + "ull},");
        }
    }
}
